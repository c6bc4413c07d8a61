// Pictures between physics steps: a body that physics moves is drawn part of the way from
// its pose at the step before to its pose now; a body that code placed, a new one, a still
// one or a paused dish is drawn where it is; the drawing never changes the run.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "PhysicsTestSupport.h"
#include "engine/core/DrawnPoses.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace petri::engine::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DrawnPosesTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        World().SetDrawnPoses(&poses);
    }
    void TearDown() override { World().SetDrawnPoses(nullptr); }

    /// A ball swimming at `velocity` with nothing in its way.
    GameObject* Swimmer(const std::string& name, const Vec3& at, const Vec3& velocity) {
        GameObject* go = Ball(name, at);
        Body(go).SetUseGravity(false);
        Body(go).SetVelocity(velocity);
        return go;
    }
    static Vec3 Local(GameObject* go) { return go->GetTransform().LocalPosition(); }
    Vec3 Drawn(GameObject* go) const { return poses.Position(go->GetTransform()); }

    DrawnPoses poses;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(DrawnPosesTest, ConstantMotionIsDrawnThatFarBetweenTheLastTwoSteps) {
    GameObject* a = Swimmer("A", Vec3(0, 0, 0), Vec3(3, -1, 0.5f));
    Steps(2);
    const Vec3 before = Local(a);
    Steps(1);
    const Vec3 now = Local(a);
    ASSERT_GT(glm::length(now - before), 0.01f);
    struct Case {
        float alpha;
        float fraction;  // of the way from `before` to `now`
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f},
                         // Never past the latest step, never before the earlier one.
                         Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.alpha);
        poses.SetAlpha(c.alpha);
        ExpectNear(Drawn(a), before + (now - before) * c.fraction);
    }
    EXPECT_TRUE(poses.Moving());
}

TEST_F(DrawnPosesTest, ATurnIsDrawnPartOfTheWayRound) {
    GameObject* a = Swimmer("A", Vec3(0, 0, 0), Vec3(0.0f));
    Body(a).SetAngularVelocity(Vec3(0, 0, 6.0f));  // 0.12 rad a step
    Steps(2);
    const Quat before = a->GetTransform().LocalRotation();
    Steps(1);
    const Quat now = a->GetTransform().LocalRotation();
    const float stepAngle = glm::angle(glm::inverse(before) * now);
    ASSERT_GT(stepAngle, 0.05f);
    for (const float alpha : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(alpha);
        poses.SetAlpha(alpha);
        const Quat drawn = glm::quat_cast(poses.LocalToWorld(a->GetTransform()));
        // As far round as the alpha says, about the axis the body turns on.
        EXPECT_NEAR(glm::angle(glm::inverse(before) * drawn), alpha * stepAngle, 1e-3f);
        EXPECT_NEAR(glm::angle(glm::inverse(drawn) * now), (1 - alpha) * stepAngle, 1e-3f);
    }
}

TEST_F(DrawnPosesTest, ABodyPlacedByCodeOrNewIsDrawnWhereItIsNotSlidThere) {
    GameObject* a = Swimmer("A", Vec3(0, 0, 0), Vec3(3, 0, 0));
    Steps(3);
    poses.SetAlpha(0.5f);
    // Teleported after the step: drawn at its new place at once.
    a->GetTransform().SetPosition(Vec3(20, 5, 0));
    ExpectNear(Drawn(a), Vec3(20, 5, 0));
    // The step after the teleport moves it on from there; the picture does not slide it
    // from the old place.
    Steps(1);
    const Vec3 afterJump = Local(a);
    for (const float alpha : {0.0f, 0.5f, 1.0f}) {
        poses.SetAlpha(alpha);
        ExpectNear(Drawn(a), afterJump);
    }
    // From the next step on it slides again.
    Steps(1);
    poses.SetAlpha(0.5f);
    ExpectNear(Drawn(a), (afterJump + Local(a)) * 0.5f);

    // Born between steps at a place far from the origin: its first picture is there.
    GameObject* b = Swimmer("B", Vec3(-8, 2, 0), Vec3(0, 4, 0));
    Frames(1);
    Steps(1);
    poses.SetAlpha(0.0f);
    ExpectNear(Drawn(b), Local(b));
    EXPECT_GT(Local(b).y, 2.0f);
}

TEST_F(DrawnPosesTest, KinematicAndUnrecordedObjectsAreDrawnExactlyWhereTheyAre) {
    GameObject* pushed = Ball("K", Vec3(0, 0, 0));
    Body(pushed).SetIsKinematic(true);
    GameObject* wall = Box("W", Vec3(4, 0, 0), Vec3(1, 5, 5));
    GameObject* free = Swimmer("A", Vec3(-5, 0, 0), Vec3(2, 0, 0));
    Frames(2);
    poses.SetAlpha(0.5f);
    for (int i = 0; i < 5; ++i) {
        // Moved by code every frame, as a kinematic body is.
        pushed->GetTransform().SetPosition(Vec3(0.1f * static_cast<float>(i), 0, 0));
        Frames(1);
        EXPECT_EQ(poses.LocalToWorld(pushed->GetTransform()),
                  pushed->GetTransform().LocalToWorld());
        EXPECT_EQ(poses.LocalToWorld(wall->GetTransform()), wall->GetTransform().LocalToWorld());
    }
    // A child of a moving body goes with the body's drawn pose.
    GameObject* mark = GameObject::Create("mark", &free->GetTransform());
    mark->GetTransform().SetLocalPosition(Vec3(0, 1, 0));
    Steps(1);
    poses.SetAlpha(0.5f);
    ExpectNear(poses.Position(mark->GetTransform()), Drawn(free) + Vec3(0, 1, 0));
    EXPECT_GT(glm::length(Drawn(free) - free->GetTransform().Position()), 0.01f);
}

TEST_F(DrawnPosesTest, APausedOrStillDishIsDrawnStill) {
    GameObject* a = Swimmer("A", Vec3(0, 0, 0), Vec3(3, 0, 0));
    Steps(3);
    // Paused: frames run but game time stands, so no step runs and the picture stays
    // however much real time passes.
    Time::SetTimeScale(0.0f);
    const auto alphaNow = [&](double realAhead) {
        return DrawnPoses::AlphaBetween(engine.GetClock().fixedAccumulator,
                                        realAhead * Time::TimeScale(), Time::FixedDeltaTime());
    };
    poses.SetAlpha(alphaNow(0.0));
    const Vec3 drawn = Drawn(a);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        poses.SetAlpha(alphaNow(0.5 * kFrame));
        ExpectNear(Drawn(a), drawn, 0.0f);
    }
    Time::SetTimeScale(1.0f);
    // Held at rest (the game's own pause stops every body): after one step nothing slides.
    Body(a).SetVelocity(Vec3(0.0f));
    Steps(2);
    EXPECT_FALSE(poses.Moving());
    for (const float alpha : {0.0f, 0.5f, 1.0f}) {
        poses.SetAlpha(alpha);
        EXPECT_EQ(Drawn(a), Local(a));
    }
}

TEST_F(DrawnPosesTest, AHairsBreadthAStepIsNoMotionButASlowSwimIs) {
    struct Case {
        Vec3 velocity;
        Vec3 spin;
        bool moving;
    };
    const Case cases[] = {
        {Vec3(0.0f), Vec3(0.0f), false},
        {Vec3(1e-3f, 0, 0), Vec3(0.0f), false},   // 2e-5 a step: a body held at rest
        {Vec3(0.0f), Vec3(0, 0, 0.01f), false},   // 2e-4 rad a step
        {Vec3(0, 0.5f, 0), Vec3(0.0f), true},     // 0.01 a step
        {Vec3(0.0f), Vec3(0, 0, 1.0f), true},     // 0.02 rad a step
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        GameObject* a = Swimmer("A" + std::to_string(i), Vec3(3.0f * static_cast<float>(i), 0, 0),
                                cases[i].velocity);
        Body(a).SetAngularVelocity(cases[i].spin);
        Steps(2);
        EXPECT_EQ(poses.Moving(), cases[i].moving);
        Destroy(a);
        Frames(1);
    }
}

TEST(DrawnPosesAlphaTest, ThePictureStandsAsFarPastTheStepAsTheTimeNotYetStepped) {
    struct Case {
        double accumulated;
        double ahead;
        double step;
        float alpha;
    };
    for (const Case c : {Case{0.0, 0.0, 0.02, 0.0f}, Case{0.01, 0.0, 0.02, 0.5f},
                         Case{0.005, 0.005, 0.02, 0.5f}, Case{0.015, 1.0 / 60, 0.02, 1.0f},
                         Case{0.0, 1.0 / 120, 1.0 / 60, 0.5f}, Case{0.01, 0.0, 0.0, 1.0f},
                         Case{-1.0, 0.0, 0.02, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.accumulated << " " << c.ahead << " " << c.step);
        EXPECT_NEAR(DrawnPoses::AlphaBetween(c.accumulated, c.ahead, c.step), c.alpha, 1e-6f);
    }
}

TEST_F(DrawnPosesTest, TheDrawListPlacesMovingBodiesAsDrawnAndLeavesOutRemovedOnes) {
    auto mesh = MeshFactory::Sphere(0.5f, 8, 6);
    auto material = std::make_shared<Material>();
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition(Vec3(0, 0, -20));
    Camera* camera = cameraObject->AddComponent<Camera>();
    const auto dressed = [&](GameObject* go) {
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetMaterial(material);
        return go;
    };
    GameObject* a = dressed(Swimmer("A", Vec3(-2, 0, 0), Vec3(3, 0, 0)));
    GameObject* gone = dressed(Swimmer("B", Vec3(2, 0, 0), Vec3(0, 3, 0)));
    Steps(3);
    Destroy(gone);
    Frames(1);
    poses.SetAlpha(0.5f);
    DrawList list;
    list.Collect(*camera, 1.0f, {}, 0, &poses);
    ASSERT_EQ(list.Size(), 1u);
    const DrawItem& item = list.Opaque().empty() ? list.Blended()[0] : list.Opaque()[0];
    EXPECT_EQ(item.renderer, a->GetComponent<MeshRenderer>());
    ExpectNear(Vec3(item.model[3]), Drawn(a));
    EXPECT_GT(glm::length(Drawn(a) - a->GetTransform().Position()), 0.01f);

    // A camera that follows the body carries its drawn motion: the body stays where the
    // view shows its simulated pose.
    camera->SetDrawnAnchor(&a->GetTransform());
    const Vec3 seenDrawn = Vec3(camera->DrawnViewMatrix(&poses) * Vec4(Drawn(a), 1.0f));
    const Vec3 seenStepped = Vec3(camera->ViewMatrix() * Vec4(a->GetTransform().Position(), 1.0f));
    ExpectNear(seenDrawn, seenStepped);
    camera->SetDrawnAnchor(nullptr);
    EXPECT_EQ(camera->DrawnViewMatrix(&poses), camera->ViewMatrix());
}

// The same collisions with and without pictures drawn between the steps.
TEST(DrawnPosesRunTest, DrawingBetweenStepsNeverChangesTheRun) {
    const auto run = [](bool drawing) {
        StandardEngine engine;
        Random::Seed(7);
        Physics::SetGravity(Vec3(0, -3, 0));
        DrawnPoses poses;
        if (drawing) PhysicsWorld::Get().SetDrawnPoses(&poses);
        std::vector<GameObject*> balls;
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("ball");
            go->GetTransform().SetLocalPosition(
                Vec3(static_cast<float>(i % 4) * 0.9f, static_cast<float>(i / 4) * 1.1f, 0));
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
            auto* body = go->AddComponent<Rigidbody>();
            body->SetVelocity(Vec3(Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), 0));
            balls.push_back(go);
        }
        GameObject* floor = GameObject::Create("floor");
        floor->GetTransform().SetLocalPosition(Vec3(0, -3, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
        std::vector<Vec3> path;
        for (int frame = 0; frame < 120; ++frame) {
            engine.StepWithoutDrawing(kFrame);
            poses.SetAlpha(static_cast<float>(frame % 7) / 6.0f);
            for (GameObject* b : balls) {
                (void)poses.LocalToWorld(b->GetTransform());
                path.push_back(b->GetTransform().LocalPosition());
            }
        }
        PhysicsWorld::Get().SetDrawnPoses(nullptr);
        return path;
    };
    const std::vector<Vec3> plain = run(false);
    const std::vector<Vec3> drawn = run(true);
    ASSERT_EQ(plain.size(), drawn.size());
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], drawn[i]) << i;
}

}  // namespace
}  // namespace petri::engine::test
