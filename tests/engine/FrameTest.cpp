/*
 * Drives a bare engine with frame lengths given by hand, so no result depends on the real clock.
 * Small components and systems append the name of each phase they are called in to one shared
 * trace, and the tests compare that trace whole, look at its first entry or count in it. The
 * engine is a member of the fixture, so it exists before SetUp clears the trace and before a test
 * creates objects, which find it without being handed it. Beyond frame order and time, the tests
 * cover scene loads, copies of live objects, layers and the transform hierarchy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"

using namespace petri::engine;

namespace {

// Shorter than the 0.02 s physics step, so a single frame does not always owe a step.
constexpr float kFrame = 1.0f / 60;

// Outlives each test's engine, so without the clear in SetUp a test would also read the entries of
// the one before.
std::vector<std::string> trace;

class Counter : public Component {
public:
    // Leaves no trace entry, so a physics step shows up in the trace once, from Tracer, and not
    // once more for each counter.
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++updates;
        trace.push_back("Update");
    }
    int fixed = 0;
    int updates = 0;
};

class Tracer : public EngineSystem {
public:
    void BeginFrame(float) override { trace.push_back("BeginFrame"); }
    void FixedStep(float dt) override {
        trace.push_back("FixedStep");
        EXPECT_FLOAT_EQ(dt, 0.02f);
    }
    void LateFrame(float) override { trace.push_back("LateFrame"); }
    void Render() override { trace.push_back("Render"); }
    void BeforeSceneUnload() override { trace.push_back("BeforeSceneUnload"); }
    void AfterSceneLoad() override { trace.push_back("AfterSceneLoad"); }
};

// Adds another system from inside its own hook, as a component would on first use.
class Adder : public EngineSystem {
public:
    // The system list grows here while the engine is going through it. The flag keeps later frames
    // from adding a further Tracer.
    void BeginFrame(float) override {
        if (!added) Engine::Get().AddSystem(std::make_unique<Tracer>());
        added = true;
    }
    bool added = false;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(2);
        trace.clear();
    }
    Engine engine;
};

TEST_F(FrameTest, PhasesRunInFrameOrder) {
    engine.AddSystem(std::make_unique<Tracer>());
    auto* go = GameObject::Create("c");
    go->AddComponent<Counter>();
    engine.Step(kFrame);  // no physics step is due yet
    engine.Step(kFrame);  // 0.033 s: one step
    // The first frame has 0.0167 s in hand, short of a step. The second brings it to 0.0333 s,
    // which pays for one step and leaves 0.0133 s.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"BeginFrame", "Update", "LateFrame", "Render", "BeginFrame",
                                        "FixedStep", "Update", "LateFrame", "Render"}));
}

TEST_F(FrameTest, FixedStepsFollowGameTimeAndCapTheCatchUp) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    engine.Step(kFrame);  // Start
    c->fixed = 0;
    // The first frame's 0.0167 s is still in hand, so 1.0167 s is available: 50 steps of 0.02 s,
    // with 0.0167 s left over again.
    engine.Run(60, kFrame);
    EXPECT_EQ(c->fixed, 50) << "one second of 0.02 s steps";
    EXPECT_EQ(c->updates, 61);
    c->fixed = 0;
    engine.Step(5.0f);  // a long stall
    // A third of a second is 16.67 steps; time already in hand can make it 17, so both counts
    // pass.
    EXPECT_LE(c->fixed, 17) << "at most a third of a second is caught up";
    EXPECT_GE(c->fixed, 16);
    // The clock takes the whole five seconds although physics catches up only a part of them.
    EXPECT_NEAR(Time::CurrentTime(), 1.0 + 1.0 / 60 + 5.0, 1e-4);
}

TEST_F(FrameTest, TimeScaleScalesFrameTimeAndTweens) {
    Time::SetTimeScale(0.5f);
    auto* go = GameObject::Create("t");
    // With linear easing the position reads directly as elapsed time: 60 frames at half scale are
    // 0.5 s of a one-second move, so x ends at 0.5.
    Tweens::LocalMoveX(go->GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Run(60, kFrame);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame * 0.5f);
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 0.5f, 1e-3f);
    // Negative and NaN scales both become 0, which stops game time instead of running it backwards
    // or spreading NaN.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(std::nanf(""));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(Time::FrameCount(), 60u);
}

TEST_F(FrameTest, BadFrameTimesCountAsZero) {
    engine.Step(-1.0f);
    engine.Step(std::nanf(""));
    // A bad length adds no time, yet the frame itself still runs and is counted.
    EXPECT_EQ(Time::CurrentTime(), 0.0);
    EXPECT_EQ(Time::FrameCount(), 2u);
}

TEST_F(FrameTest, SystemAddedInsideAHookJoinsSafely) {
    engine.AddSystem(std::make_unique<Adder>());
    engine.Step(kFrame);
    ASSERT_NE(engine.GetSystem<Tracer>(), nullptr);
    // Adder writes no trace, so this entry comes from the Tracer it added. Had that joined only
    // after the BeginFrame phase, the first entry would be LateFrame, as no physics step is due
    // yet.
    EXPECT_EQ(trace.front(), "BeginFrame") << "the new system takes part in the same frame";
}

TEST_F(FrameTest, SceneLoadTellsTheSystems) {
    engine.AddSystem(std::make_unique<Tracer>());
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    // LoadSceneNow works without a Step, and the unload hook is called even though no scene was
    // loaded before.
    EXPECT_EQ(trace, (std::vector<std::string>{"BeforeSceneUnload", "AfterSceneLoad"}));
}

class Tinted : public Component {
public:
    Color color = Color::White();
};

TEST_F(FrameTest, CopyOfALiveObjectKeepsPoseActivityAndHookedState) {
    // Has to be called for the child pair as well as for the root, since the label's colour is
    // checked below. An object may lack the component, so both lookups are tested.
    engine.AddCopyHook([](const GameObject& src, GameObject& dst) {
        if (auto* s = src.GetComponent<Tinted>())
            if (auto* d = dst.GetComponent<Tinted>()) d->color = s->color;
    });
    const Template* t = engine.RegisterTemplate("panel", [](Transform* parent) {
        GameObject* root = GameObject::Create("panel", parent);
        root->AddComponent<Tinted>();
        GameObject* child = GameObject::Create("label", &root->GetTransform());
        child->AddComponent<Tinted>();
        return root;
    });
    GameObject* original = Instantiate(*t);
    // From here the live object is made to differ from what the builder produces, so a copy merely
    // rebuilt from the template would fail the checks.
    original->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
    original->GetTransform().SetLocalScale(Vec3(0.9f));
    GameObject* label = &original->GetTransform().GetChild(0)->GetGameObject();
    label->GetComponent<Tinted>()->color = Color(1, 0, 0, 1);
    label->GetTransform().SetLocalPosition(Vec3(0, 5, 0));
    label->SetLayer(7);
    original->SetActive(false);

    GameObject* parent = GameObject::Create("UIParent");
    GameObject* copy = Instantiate(*original, &parent->GetTransform());
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetTemplate(), t);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(0.9f));
    EXPECT_FALSE(copy->IsActiveSelf());
    GameObject* copiedLabel = &copy->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(copiedLabel->GetTransform().LocalPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(copiedLabel->GetLayer(), 7);
    EXPECT_EQ(copiedLabel->GetComponent<Tinted>()->color, Color(1, 0, 0, 1));
}

TEST_F(FrameTest, LayersStayWithinRange) {
    auto* go = GameObject::Create("g");
    go->SetLayer(31);
    go->SetLayer(32);
    go->SetLayer(-1);
    // Refused values leave the layer as it was. Clamping would have turned -1 into 0.
    EXPECT_EQ(go->GetLayer(), 31);
    EXPECT_TRUE(Log::Contains("out of range"));
    auto* child = GameObject::Create("c", &go->GetTransform());
    EXPECT_EQ(child->GetLayer(), 31) << "a child starts on its parent's layer";
}

TEST_F(FrameTest, HierarchyQueriesAndReparenting) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->GetTransform());
    auto* b = GameObject::Create("b", &root->GetTransform());
    auto* deep = GameObject::Create("deep", &b->GetTransform());
    // Find reaches below the direct children: "deep" is a grandchild of the root.
    EXPECT_EQ(root->GetTransform().Find("deep"), &deep->GetTransform());
    EXPECT_EQ(b->GetTransform().SiblingIndex(), 1u);
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &b->GetTransform());
    EXPECT_EQ(root->GetTransform().GetChild(5), nullptr);
    // A cycle is refused.
    root->GetTransform().SetParent(&deep->GetTransform());
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    // World pose kept across a re-parent when asked.
    root->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    root->GetTransform().SetLocalScale(Vec3(2));
    deep->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
    Vec3 world = deep->GetTransform().Position();
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12.
    EXPECT_EQ(world, Vec3(12, 0, 0));
    deep->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_EQ(deep->GetTransform().Position(), world);
    deep->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(deep->GetTransform().LocalPosition(), world);
    // Once detached there is no parent to supply the factor of 2, so it moves into the object's
    // own scale.
    EXPECT_EQ(deep->GetTransform().LocalScale(), Vec3(2));
}

}  // namespace

namespace {

// Asks, in its `at`-th update, for the step to end after that frame (a picture of it).
class StepEnder : public Component {
public:
    void Update() override {
        // Equality makes the request once. The count is already 1 at the first comparison, so the
        // default of 0 never asks.
        if (++updates == at) Engine::Get().EndStepAfterThisFrame();
    }
    int at = 0;
    int updates = 0;
};

}  // namespace

TEST_F(FrameTest, AFastStepRunsItsFramesAndDrawsOnceUnlessAFrameIsWanted) {
    GameObject* go = GameObject::Create("go");
    auto* counter = go->AddComponent<Counter>();
    auto* ender = go->AddComponent<StepEnder>();
    ender->at = 6;
    engine.AddSystem(std::make_unique<Tracer>());
    Time::SetFramesPerStep(4);
    engine.Step(kFrame);  // frames 1 to 4, one picture
    EXPECT_EQ(counter->updates, 4);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Render"), 1);
    EXPECT_FALSE(engine.StepEndedEarly());
    EXPECT_EQ(Time::FrameCount(), 4u);
    // Each of the four frames is a whole 1/60 s frame, not one long one.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame);
    engine.Step(kFrame);  // frame 6 wants its picture: the step ends there
    EXPECT_EQ(counter->updates, 6);
    EXPECT_TRUE(engine.StepEndedEarly());
    engine.Step(kFrame);
    // Four more frames after the sixth: the two that the shortened step dropped are not made up.
    EXPECT_EQ(counter->updates, 10);
    EXPECT_FALSE(engine.StepEndedEarly());
}
