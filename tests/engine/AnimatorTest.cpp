#include <gtest/gtest.h>

#include <cmath>

#include "CaseName.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ModelBuilder.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A small model: a tail that sways ±30° about Z four times per 2 s loop and a body that
// bobs, in state "Swim"; the tail spins in state "Spin". A camera 10 units in front of
// the model watches it, with posing for cameras on, as under a window.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(3);
        Animator::SetPosingForCameras(true);
        GameObject* eye = GameObject::Create("Eye");
        eye->GetTransform().SetLocalPosition(Vec3(0, 0, -10));
        camera = eye->AddComponent<Camera>();
        ModelBuilder b("Fish");
        b.AddPart("body", MeshFactory::Sphere(), Color::White(), Vec3(0, 1, 0));
        b.AddPart("tail", MeshFactory::Box(), Color::White(), Vec3(0, -1, 0));
        b.Motion("Swim", "tail", PartMotion::Kind::Sway, Vec3(0, 0, 1), 30.0f, 4.0f, 0.0f, 2.0f);
        b.Motion("Swim", "body", PartMotion::Kind::Bob, Vec3(0, 1, 0), 0.25f, 1.0f, 0.0f, 2.0f);
        b.Motion("Spin", "tail", PartMotion::Kind::Rotate, Vec3(0, 1, 0), 0.0f, 1.0f, 0.0f, 4.0f);
        root = b.Finish();
        animator = root->GetComponent<Animator>();
        tail = &b.Part("tail")->GetTransform();
        body = &b.Part("body")->GetTransform();
    }

    // Angle of the tail about Z in degrees.
    float TailAngle() const {
        Vec3 x = tail->LocalRotation() * Vec3(1, 0, 0);
        return glm::degrees(std::atan2(x.y, x.x));
    }

    void TearDown() override { Animator::SetPosingForCameras(false); }

    Engine engine;
    Camera* camera = nullptr;
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* tail = nullptr;
    Transform* body = nullptr;
};

TEST_F(AnimatorTest, FirstStatePlaysOnStartAndMovesPartsFromTheirRestPose) {
    engine.Step(kFrame);
    EXPECT_EQ(animator->CurrentState(), "Swim");
    // 2 s loop with 4 sways: a quarter sway is 0.125 s, the peak of the swing.
    animator->Play("Swim", 0, 0.0f);
    animator->Advance(0.125f);
    EXPECT_NEAR(TailAngle(), 30.0f, 1e-3f);
    // Bob: one cycle in 2 s, so 0.5 s is its peak above the rest height of 1.
    animator->Advance(0.375f);
    EXPECT_NEAR(body->LocalPosition().y, 1.25f, 1e-4f);
    EXPECT_NEAR(tail->LocalPosition().y, -1.0f, 1e-6f) << "sway must not move the part";
}

TEST_F(AnimatorTest, AStepOfManyFramesShowsThePoseOfItsLastFrame) {
    // Eight frames one at a time, then eight more in one step (a resume catching up):
    // the pose drawn after the step is the pose its last frame's time gives, though the
    // frames before it, never shown, were not posed.
    engine.Step(kFrame);
    animator->Play("Swim", 0, 0.0f);
    for (int i = 0; i < 7; ++i) engine.Step(kFrame);
    const float afterSingles = TailAngle();
    EXPECT_NEAR(afterSingles, 30.0f * std::sin(7 * kFrame * 2.0f * 3.14159265f * 2.0f), 0.5f);
    Time::SetFramesPerStep(8);
    engine.Step(kFrame);
    Time::SetFramesPerStep(1);
    EXPECT_TRUE(Time::FrameIsShown()) << "between steps every frame is shown";
    const float expected = 30.0f * std::sin(15 * kFrame * 2.0f * 3.14159265f * 2.0f);
    EXPECT_NEAR(TailAngle(), expected, 0.5f);
    EXPECT_GT(std::abs(TailAngle() - afterSingles), 5.0f) << "the pose moved on with the step";
}

struct SpeedCase {
    float speed;
    float expectedAngle;  // after 1/16 s of real time
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed " << c.speed; }

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, SpeedScalesPlayback) {
    animator->Play("Swim");
    animator->speed = GetParam().speed;
    animator->Advance(1.0f / 16);
    EXPECT_NEAR(TailAngle(), GetParam().expectedAngle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{0.0f, 0.0f},
                                           SpeedCase{1.0f, 30.0f * 0.70710678f},
                                           SpeedCase{2.0f, 30.0f}, SpeedCase{-2.0f, -30.0f}),
                         [](const auto& info) {
                             return "speed_" + petri::testing::NumberName(info.param.speed);
                         });

TEST_F(AnimatorTest, SwitchedOffTheModelHoldsItsPose) {
    engine.Step(kFrame);
    animator->Play("Swim", 0, 0.0625f);  // a quarter sway in: the swing's peak
    float held = TailAngle();
    animator->SetEnabled(false);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_FLOAT_EQ(TailAngle(), held);
    animator->SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_NE(TailAngle(), held);
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeStartsPartWayThroughTheLoop) {
    animator->Play("Swim", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    // 0.5 s is two whole sways: back at rest, and the bob at its peak.
    EXPECT_NEAR(TailAngle(), 0.0f, 1e-3f);
    EXPECT_NEAR(body->LocalPosition().y, 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, SwitchingStateReturnsPartsTheNewStateDoesNotMove) {
    animator->Play("Swim", 0, 0.25f);
    ASSERT_NEAR(body->LocalPosition().y, 1.25f, 1e-4f);
    animator->Play("Spin", 0, 0.25f);
    EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-6f);
    // A quarter turn of the tail about Y.
    Vec3 x = tail->LocalRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(x.z, -1.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndTheCurrentOneKeepsPlaying) {
    animator->Play("Swim");
    animator->Play("Dance");
    EXPECT_EQ(animator->CurrentState(), "Swim");
    EXPECT_TRUE(Log::Contains("Dance"));
}

TEST_F(AnimatorTest, LongRunsDoNotDriftAwayFromTheRestPose) {
    animator->Play("Swim");
    for (int i = 0; i < 60 * 20; ++i) animator->Advance(kFrame);  // 20 s = 10 whole loops
    EXPECT_NEAR(TailAngle(), 0.0f, 0.05f);
    EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, DestroyedPartsAreSkipped) {
    animator->Play("Swim");
    Destroy(&tail->GetGameObject());
    engine.Step(kFrame);
    engine.Step(kFrame);  // no crash; the body still moves
    EXPECT_NE(body->LocalPosition().y, 1.0f);
}

// Posing is for the eye: without a window nothing is posed, and a model out of every
// camera's view is not posed until it comes into view, yet its clock runs on.
TEST_F(AnimatorTest, FramesPoseOnlyWhatACameraSees) {
    engine.Step(kFrame);  // starts "Swim" and shows its first pose
    const float rest = TailAngle();
    Animator::SetPosingForCameras(false);
    for (int i = 0; i < 7; ++i) engine.Step(kFrame);
    EXPECT_FLOAT_EQ(TailAngle(), rest);
    EXPECT_NEAR(animator->StateTime(), 8 * kFrame, 1e-5f);
    // Asked directly, it still poses.
    animator->Advance(0.0f);
    const float at8 = 30.0f * std::sin(2.0f * 3.14159265f * 4.0f * (8 * kFrame) / 2.0f);
    EXPECT_NEAR(TailAngle(), at8, 1e-3f);

    Animator::SetPosingForCameras(true);
    camera->GetTransform().SetLocalEulerAngles(Vec3(0, 180, 0));  // looks away
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_NEAR(TailAngle(), at8, 1e-3f);
    camera->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 0));
    engine.Step(kFrame);
    const float at13 = 30.0f * std::sin(2.0f * 3.14159265f * 4.0f * (13 * kFrame) / 2.0f);
    EXPECT_NEAR(TailAngle(), at13, 1e-3f);
    // A camera that does not draw the model's layer does not count.
    camera->cullingMask = 0;
    engine.Step(kFrame);
    EXPECT_NEAR(TailAngle(), at13, 1e-3f);
}

}  // namespace
