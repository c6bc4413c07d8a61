/*
 * Checks the easing curves and then the life of a tween: when it reads its start value, moves,
 * completes, and is killed. A test creates tweens through Tweens, advances the engine with Frames
 * and looks at the target. Within a step tweens advance after component updates, so a tween
 * started in Update moves in that same frame, while one started by a completion callback waits for
 * the next. Tweens are found again by their target or key, or through the returned handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TweenManager.h"
#include "engine/core/Tweens.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A colour target that is an engine object, like a material or an image.
class Tint : public Component, public IColorTarget {
public:
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    Color color = Color::White();
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(7);
        obj = GameObject::Create("obj");
    }
    // Looks the transform up through obj, so it must not be called once obj has been destroyed.
    Transform& T() { return obj->GetTransform(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    Engine engine;
    GameObject* obj = nullptr;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e :
         {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutExpo, Ease::InFlash}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f) << "progress is clamped below";
        EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1.0f) << "progress is clamped above";
        // NaN fails both a below-zero and an above-one comparison, so ordinary clamping would let
        // it through.
        EXPECT_FLOAT_EQ(EaseValue(e, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, MidpointsHaveTheCurvesShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Default, 0.5f, 0.75f},     {Ease::OutExpo, 0.1f, 0.5f}, {Ease::InFlash, 0.5f, 0.25f},
        {Ease::InFlash, 0.25f, 0.03125f},  // mid-blink: half of t squared
    };
    // The values follow from the formulas: InQuad is 0.5 * 0.5 = 0.25, OutQuad is 1 - 0.25 = 0.75,
    // and OutExpo at 0.1 is 1 - 2^-1 = 0.5. InFlash at 0.25 is half of 0.0625.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST_F(TweenTest, ScaleFollowsDefaultEaseAndLandsExactly) {
    T().SetLocalScale(Vec3(0.8f));
    Tweens::Scale(T(), 1.0f, 0.2f);
    Frames(6);  // 0.1 s: half way, out-quad gives 0.75 of the change
    EXPECT_NEAR(T().LocalScale().x, 0.8f + 0.2f * 0.75f, 1e-4f);
    EXPECT_NEAR(T().LocalScale().z, 0.8f + 0.2f * 0.75f, 1e-4f);
    Frames(6);
    // Compared exactly: the last step has to land on the end value itself, although twelve steps
    // of 1/60 are not exact in binary.
    EXPECT_EQ(T().LocalScale(), Vec3(1.0f));
    EXPECT_FALSE(Tweens::IsTweening(T()));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstMoves) {
    // Code that sets the start after creating the tween, in the same frame, still counts.
    auto tween = Tweens::LocalMove(T(), Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear);
    T().SetLocalPosition(Vec3(5, 2, 0));
    Frames(30);
    // Half way from 5 to 10. A start value captured at creation, when x was 0, would give 5 here.
    EXPECT_NEAR(T().LocalPosition().x, 7.5f, 1e-3f);
    EXPECT_NEAR(T().LocalPosition().y, 1.0f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, SingleAxisTweensLeaveOtherAxesToOtherCode) {
    T().SetLocalScale(Vec3(1, 0.2f, 1));
    T().SetLocalPosition(Vec3(4, 1, 2));
    Tweens::ScaleY(T(), 1.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(T(), 0.0f, 0.2f).SetEase(Ease::Linear);
    Frames(3);
    // Something else moves y and z while the x tween runs.
    T().SetLocalPosition(Vec3(T().LocalPosition().x, 9, 9));
    // The tweens have to write just their own axis and take the others as they find them. One that
    // kept the whole vector from its start would put back y = 1 and z = 2 in the position.
    T().SetLocalScale(Vec3(3, T().LocalScale().y, 3));
    Frames(9);
    EXPECT_EQ(T().LocalPosition(), Vec3(0, 9, 9));
    EXPECT_EQ(T().LocalScale(), Vec3(3, 1, 3));
}

TEST_F(TweenTest, ColourAndFadeDriveAnyColourTarget) {
    Tint* tint = obj->AddComponent<Tint>();
    tint->color = Color(1, 0, 0, 1);
    Tweens::ColorTo(*tint, Color(0, 0, 1, 0.5f), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(tint->color.b, 0.5f, 1e-3f);
    // Alpha is tweened with the other channels: half way from 1 to 0.5.
    EXPECT_NEAR(tint->color.a, 0.75f, 1e-3f);
    Frames(15);
    EXPECT_EQ(tint->color, Color(0, 0, 1, 0.5f));

    tint->color = Color(0.2f, 0.3f, 0.4f, 0.0f);
    Tweens::Fade(*tint, 1.0f, 0.5f);
    Frames(3);
    tint->color.g = 0.9f;  // changes to the colour by others survive a fade
    Frames(30);
    EXPECT_EQ(tint->color, Color(0.2f, 0.9f, 0.4f, 1.0f));
}

TEST_F(TweenTest, CompletionRunsOnceAtTheEndValue) {
    int calls = 0;
    Vec3 seen{};
    Tweens::Scale(T(), Vec3(2, 3, 4), 0.2f).OnComplete([&] {
        ++calls;
        // Reads the target inside the callback, which shows that the end value is written before
        // completion is reported.
        seen = T().LocalScale();
    });
    Frames(11);
    EXPECT_EQ(calls, 0) << "0.183 s of a 0.2 s tween";
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Vec3(2, 3, 4));
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnTheNextStep) {
    int calls = 0;
    Tweens::LocalMoveX(T(), 3.0f, 0.0f).OnComplete([&] { ++calls; });
    // Creating the tween leaves the target alone even when there is no time to wait.
    EXPECT_EQ(T().LocalPosition().x, 0.0f);
    Frames(1);
    EXPECT_EQ(T().LocalPosition().x, 3.0f);
    EXPECT_EQ(calls, 1);
}

// A tween started from Update moves in the same frame, so N frames of a tween's length
// finish it on the Nth frame.
class StartsTweenInUpdate : public Component {
public:
    void Update() override {
        // Guarded by done, because Update runs each frame and would otherwise start a new tween
        // every time.
        if (!done) Tweens::LocalMoveX(GetTransform(), 1.0f, 0.1f).SetEase(Ease::Linear);
        done = true;
    }
    bool done = false;
};

TEST_F(TweenTest, TweenStartedInUpdateMovesThatFrame) {
    obj->AddComponent<StartsTweenInUpdate>();
    Frames(1);
    // One of the six frames in 0.1 s has already counted. If tweens advanced before updates, x
    // would still be 0.
    EXPECT_NEAR(T().LocalPosition().x, 1.0f / 6, 1e-4f);
    Frames(5);
    EXPECT_EQ(T().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, KillByTargetStopsWithoutCompletionUnlessAsked) {
    int completions = 0;
    Tweens::Scale(T(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::LocalMoveX(T(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
    GameObject* other = GameObject::Create("other");
    Tweens::Scale(other->GetTransform(), 3.0f, 1.0f);
    Frames(6);
    Vec3 frozen = T().LocalScale();
    // The result is the number of tweens stopped, here the scale and the move. The target stays
    // where it was, part of the way along.
    EXPECT_EQ(Tweens::Kill(T()), 2);
    Frames(60);
    EXPECT_EQ(T().LocalScale(), frozen);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other->GetTransform().LocalScale(), Vec3(3.0f)) << "other targets keep going";

    Tweens::Scale(T(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(1);
    // Passing true first jumps to the end value and runs the completion. The tween is then gone,
    // so the repeated kill below finds 0.
    EXPECT_EQ(Tweens::Kill(&T(), true), 1) << "a pointer finds the same tweens";
    EXPECT_EQ(T().LocalScale(), Vec3(5.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Kill(T(), true), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ColourTargetIsFoundThroughAnyOfItsPointers) {
    Tint* tint = obj->AddComponent<Tint>();
    Tweens::Fade(*tint, 0.0f, 1.0f);
    // Tint has two bases, so these pointers to one object may hold different addresses. A lookup
    // comparing the raw address of just one base would miss the tween.
    const IColorTarget* asTarget = tint;
    const Component* asComponent = tint;
    EXPECT_TRUE(Tweens::IsTweening(asTarget));
    EXPECT_TRUE(Tweens::IsTweening(asComponent));
    EXPECT_TRUE(Tweens::IsTweening(*tint));
    EXPECT_EQ(Tweens::Kill(asComponent), 1);
    EXPECT_FALSE(Tweens::IsTweening(*tint));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCompletion) {
    int completions = 0;
    GameObject* child = GameObject::Create("child", &T());
    Tint* tint = child->AddComponent<Tint>();
    Tweens::LocalMove(child->GetTransform(), Vec3(0, 0, 1), 1.0f).OnComplete([&] {
        ++completions;
    });
    Tweens::Fade(*tint, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(10);
    // From here neither tween may touch its target, so the test looks only at the counters and the
    // manager.
    Destroy(obj);  // the parent: the child goes with it
    Frames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedDestructionLetsAShorterTweenFinishFirst) {
    int completions = 0;
    Tweens::Scale(T(), 0.0f, 0.3f).OnComplete([&] { ++completions; });
    // The tween needs 18 frames and the destruction comes after 30, so the completion still has
    // its turn.
    Destroy(obj, 0.5f);
    Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LinkEndsATweenWhoseTargetOutlivesItsObject) {
    // Belongs to no GameObject, so destroying user does not by itself end the fade. The link ties
    // the tween's life to user instead.
    Tint shared;  // stands for a material shared by several renderers
    int completions = 0;
    GameObject* user = GameObject::Create("user");
    Tweens::Fade(shared, 0.0f, 1.0f).SetLink(*user).OnComplete([&] { ++completions; });
    Frames(5);
    Destroy(user);
    Frames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tweens::IsTweening(shared));
}

TEST_F(TweenTest, CompletionMayStartAndKillTweens) {
    // A pop: grow, then on completion shrink back and kill a sibling tween.
    GameObject* other = GameObject::Create("other");
    Tweens::LocalMoveX(other->GetTransform(), 10.0f, 10.0f);
    int shrinkDone = 0;
    Tweens::Scale(T(), 2.0f, 0.1f).OnComplete([&] {
        // Kills and adds tweens while the manager is in the middle of advancing them, so its pass
        // has to cope with both.
        Tweens::Kill(other->GetTransform());
        Tweens::Scale(T(), 1.0f, 0.1f).OnComplete([&] { ++shrinkDone; });
    });
    Frames(6);
    EXPECT_EQ(T().LocalScale(), Vec3(2.0f)) << "the new tween starts moving next frame";
    EXPECT_FALSE(Tweens::IsTweening(other->GetTransform()));
    Frames(6);
    EXPECT_EQ(T().LocalScale(), Vec3(1.0f));
    EXPECT_EQ(shrinkDone, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
    T().SetLocalScale(Vec3(1.0f));
    auto tween = Tweens::Scale(T(), 2.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    T().SetLocalScale(Vec3(0.0f));  // changed during the delay: this is the start
    Frames(15);
    EXPECT_NEAR(T().LocalScale().x, 0.0f, 1e-4f);
    Frames(15);
    // Half way from 0 to 2. Had the start been read at creation, when the scale was 1, this would
    // be 1.5.
    EXPECT_NEAR(T().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    Frames(15);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CustomTweensGetEasedProgressAndAreKilledByTheirKey) {
    std::vector<float> seen;
    // Only the address of key matters; its value is not used.
    int key = 0;
    Tweens::Custom(obj, &key, 0.1f, [&](float t) { seen.push_back(t); }).SetEase(Ease::InQuad);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    Frames(6);
    ASSERT_EQ(seen.size(), 6u);
    // The third of six frames is progress 0.5, which InQuad turns into 0.25. The callback receives
    // the eased value, not the raw progress.
    EXPECT_NEAR(seen[2], 0.25f, 1e-4f);
    EXPECT_EQ(seen.back(), 1.0f);

    Tweens::Custom(obj, &key, 1.0f, [&](float t) { seen.push_back(t); });
    EXPECT_EQ(Tweens::Kill(&key), 1);
}

TEST_F(TweenTest, HandleOfAFinishedTweenIsHarmless) {
    auto tween = Tweens::Scale(T(), 2.0f, 0.05f);
    Frames(5);
    EXPECT_FALSE(tween.IsActive());
    // The tween ended after 3 frames, so its handle must ignore these calls. The callback must not
    // be stored and then run by the Kill below, even though that asks for completion.
    tween.SetEase(Ease::OutExpo).OnComplete([] { FAIL() << "must not run"; });
    tween.Kill(true);
    Frames(5);
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
}

TEST_F(TweenTest, EngineTeardownDropsTweensSilently) {
    int completions = 0;
    // With neither an owner nor a key, no destroyed object or kill by target can end this tween,
    // so Clear has to.
    Tweens::Custom(nullptr, nullptr, 1.0f, [](float) {}).OnComplete([&] { ++completions; });
    TweenManager::Get().Clear();
    Frames(100);
    EXPECT_EQ(completions, 0);
}

}  // namespace
