/*
 * Steps an engine frame by frame and checks the order in which component hooks fire as objects are
 * created, woken, toggled, destroyed and swapped out with their scene. A recording component
 * appends a line for each hook to one shared list, and the tests compare that list with the
 * expected sequence. Tests often clear the list between phases, so an expectation covers what
 * happened since the last clear. Because the number of physics steps in a frame varies, many
 * comparisons go through filters that drop the hooks a test does not care about. The later tests
 * use the same fixture to replace whole scenes, both from outside a frame and from inside a hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace petri::engine;

namespace {

// Used where the number of physics steps does not matter. Tests that expect FixedUpdate at an
// exact place step by 0.02f instead.
constexpr float kFrame = 1.0f / 60;

// Kept at file scope so that recorders can append without a reference to the fixture. The fixture
// empties it before each test.
std::vector<std::string> events;

// Records every hook as "<tag>.<hook>". Optional actions let a test act from inside a hook.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    // Takes no action, unlike the other hooks, so a test cannot act from inside a physics step.
    void FixedUpdate() override { events.push_back(tag + ".FixedUpdate"); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    std::string tag;
    // An action must be set before its hook fires. On an active object built outside a template,
    // AddComponent has already run Awake and OnEnable by the time it returns, so tests that need
    // onAwake attach it inside a template builder, where waking is put off.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

private:
    // The event is recorded before the action runs, so whatever the action triggers is listed
    // after its cause. A recorder "x" that instantiates "effect" in its Awake gives x.Awake,
    // effect.Awake, effect.OnEnable.
    void Note(const char* hook, const std::function<void(Recorder&)>& action) {
        events.push_back(tag + "." + hook);
        if (action) action(*this);
    }
};

// Every hook but FixedUpdate, whose count depends on how frames line up with physics steps.
std::vector<std::string> NoFixed() {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.find(".FixedUpdate") == std::string::npos) out.push_back(e);
    return out;
}

// Records only the hooks that happen once or on state changes.
std::vector<std::string> Transitions() {
    std::vector<std::string> out;
    // Both searches are needed: ".Update" does not match "a.FixedUpdate", because there the dot is
    // followed by "Fixed".
    for (const auto& e : events)
        if (e.find(".Update") == std::string::npos && e.find(".FixedUpdate") == std::string::npos)
            out.push_back(e);
    return out;
}

using Events = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The engine member is already constructed when this runs, so the clearing also drops anything
    // recorded or logged during construction. The log must start empty because a later test
    // searches it for a message.
    void SetUp() override {
        events.clear();
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(1);
    }
    // The name doubles as the recorder's tag, so events read "<name>.<hook>" and GameObject::Find
    // takes the same string. With no parent given, the object is a root of the current scene.
    GameObject* MakeRecorded(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Recorder>(name);
        return go;
    }
    // Googletest builds a new fixture for each test, so each one gets its own engine.
    // Engine::Get() reaches this same instance: the first test registers a scene through it and
    // loads that scene through this member.
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    Engine::Get().RegisterScene("Test", [](Scene&) {
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<Recorder>("p");
        GameObject* child = GameObject::Create("child", &parent->GetTransform());
        child->AddComponent<Recorder>("c");
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    events.clear();
    // Start has not run when this frame's physics step comes, so the recorders get no FixedUpdate.
    // The same step length in the next frame does produce one.
    engine.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(events, (Events{"p.Start", "c.Start", "p.Update", "c.Update"}))
        << "no FixedUpdate before Start";
    events.clear();
    engine.Step(0.02f);
    EXPECT_EQ(events, (Events{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update"}));
    events.clear();
    // The pointer has to be fetched while the object is active, since Find skips inactive ones. It
    // is kept to switch the object back on later.
    GameObject* parent = GameObject::Find("parent");
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("parent"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(events, (Events{"p.OnDisable", "c.OnDisable"}));
    events.clear();
    engine.Step(0.02f);
    EXPECT_TRUE(events.empty()) << "inactive objects get no updates";
    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"p.OnEnable", "c.OnEnable"})) << "Awake and Start only once";
    events.clear();
    // The doomed objects still get a full frame of FixedUpdate and Update. Teardown then goes
    // child before parent, with both OnDisable calls ahead of the first OnDestroy.
    Destroy(parent);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_EQ(events, (Events{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update",
                              "c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateWakesTheHierarchyOnlyOnceItIsComplete) {
    // The root's Awake looks for the component of a child built after it.
    bool sawChild = false;
    const Template* t = engine.RegisterTemplate("unit", [&](Transform* parent) {
        GameObject* root = GameObject::Create("root", parent);
        auto* r = root->AddComponent<Recorder>("root");
        // Attached after AddComponent yet still in time, because nothing in a template wakes until
        // the builder has returned.
        r->onAwake = [&](Recorder& self) {
            // The child count of 1 and the recorder on child 0 pin down the body itself, which is
            // added to the root only after this action is attached.
            sawChild = self.GetGameObject().GetComponentInChildren<Recorder>() != nullptr &&
                       self.GetTransform().ChildCount() == 1 &&
                       self.GetTransform().GetChild(0)->GetGameObject().GetComponent<Recorder>();
        };
        MakeRecorded("body", &root->GetTransform());
        return root;
    });
    // Carries no recorder, so it adds nothing to the expected events.
    GameObject* dish = GameObject::Create("dish");
    GameObject* made = Instantiate(*t, &dish->GetTransform(), Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_TRUE(sawChild);
    EXPECT_EQ(events, (Events{"root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable"}))
        << "Awake and OnEnable run inside Instantiate";
    EXPECT_EQ(made->GetTransform().Parent(), &dish->GetTransform());
    EXPECT_EQ(made->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(made->GetTemplate(), t);
}

TEST_F(LifecycleTest, InstantiateInsideAwakeFinishesBeforeTheOuterWakeGoesOn) {
    const Template* inner = engine.RegisterTemplate(
        "effect", [this](Transform* parent) { return MakeRecorded("effect", parent); });
    GameObject* made = nullptr;
    const Template* outer = engine.RegisterTemplate("unit", [&](Transform* parent) {
        GameObject* root = GameObject::Create("unit", parent);
        // The nested Instantiate runs while the outer hierarchy is half awake: x is inside its
        // Awake and y has not begun. The inner copy has to complete its own Awake and OnEnable
        // without waking y early or making x skip its OnEnable.
        root->AddComponent<Recorder>("x")->onAwake = [&](Recorder&) {
            made = Instantiate(*inner);
            EXPECT_EQ(events.back(), "effect.OnEnable") << "the inner copy is awake on return";
        };
        MakeRecorded("y", &root->GetTransform());
        return root;
    });
    Instantiate(*outer);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(events, (Events{"x.Awake", "effect.Awake", "effect.OnEnable", "x.OnEnable", "y.Awake",
                              "y.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeSeesThePoseGivenToInstantiate) {
    // Starts at a value that is neither the origin nor the expected pose, so the test fails if
    // Awake never runs or if it runs before the pose is applied.
    Vec3 seen{-1};
    const Template* t = engine.RegisterTemplate("u", [&](Transform* parent) {
        GameObject* g = GameObject::Create("u", parent);
        g->AddComponent<Recorder>("u")->onAwake = [&](Recorder& r) {
            seen = r.GetTransform().LocalPosition();
        };
        return g;
    });
    Instantiate(*t, nullptr, Vec3(4, 5, 6), Quat(1, 0, 0, 0));
    EXPECT_EQ(seen, Vec3(4, 5, 6));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartBeforeTheirFirstUpdate) {
    GameObject* spawner = MakeRecorded("spawner");
    // The frame check makes this spawn exactly once, in the second Step. Without it the third Step
    // would add another "late" and spoil the last expectation.
    spawner->GetComponent<Recorder>()->onUpdate = [&](Recorder& self) {
        if (Time::FrameCount() == 2) MakeRecorded("late", &self.GetTransform());
    };
    engine.Step(kFrame);
    events.clear();
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(), (Events{"spawner.Update", "late.Awake", "late.OnEnable"}))
        << "a new object waits for the next frame's start phase";
    events.clear();
    // All pending Start calls run ahead of the first Update of the frame, so late.Start comes
    // before spawner.Update although the spawner is older.
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(), (Events{"late.Start", "spawner.Update", "late.Update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInStartAlsoStartThatFrame) {
    // The start phase must also pick up objects that appear while it is running: b is created
    // inside a.Start and is started in the same pass.
    MakeRecorded("a")->GetComponent<Recorder>()->onStart = [&](Recorder&) { MakeRecorded("b"); };
    engine.Step(kFrame);
    EXPECT_EQ(Transitions(),
              (Events{"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "b.Start"}));
    // Checked on the raw list because Transitions() leaves out Update.
    EXPECT_EQ(events.back(), "b.Update");
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWaitsForActivationToWake) {
    GameObject* go = GameObject::Create("sleeper");
    go->SetActive(false);
    go->AddComponent<Recorder>("s");
    // Three whole frames pass to show that the component's Awake depends on activation and not on
    // time.
    engine.Run(3);
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    EXPECT_EQ(events, (Events{"s.Awake", "s.OnEnable"}));
    engine.Step(kFrame);
    EXPECT_EQ(Transitions(), (Events{"s.Awake", "s.OnEnable", "s.Start"}));
}

TEST_F(LifecycleTest, DeactivatingInAwakeSkipsOnEnable) {
    // A template is needed here so that the action is in place before Awake fires. The active
    // state is looked at again between Awake and OnEnable, so switching off in the first cancels
    // the second.
    const Template* t = engine.RegisterTemplate("shy", [](Transform* parent) {
        GameObject* g = GameObject::Create("shy", parent);
        g->AddComponent<Recorder>("s")->onAwake = [](Recorder& r) {
            r.GetGameObject().SetActive(false);
        };
        return g;
    });
    GameObject* go = Instantiate(*t);
    EXPECT_EQ(events, (Events{"s.Awake"}));
    engine.Step(kFrame);
    EXPECT_EQ(events, (Events{"s.Awake"})) << "no Start or Update while inactive";
    go->SetActive(true);
    engine.Step(kFrame);
    // The list was not cleared, so it holds the whole life so far: one Awake from Instantiate,
    // then the hooks held back until activation. There is no OnDisable, as the component had never
    // been enabled.
    EXPECT_EQ(NoFixed(), (Events{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("g");
    auto* r = go->AddComponent<Recorder>("r");
    // The component was enabled on being added, so this yields an OnDisable before it ever
    // started. Start stays pending and runs in the first frame after it is enabled again.
    r->SetEnabled(false);
    engine.Step(kFrame);
    EXPECT_EQ(events, (Events{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    events.clear();
    r->SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_EQ(events, (Events{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, SetActiveTogglesOnlyTheComponentsThatAreActiveBelow) {
    GameObject* root = MakeRecorded("root");
    GameObject* mid = MakeRecorded("mid", &root->GetTransform());
    GameObject* leaf = MakeRecorded("leaf", &mid->GetTransform());
    // With leaf off in its own right, switching root off and on must leave it alone: it gets no
    // hooks and stays inactive when its ancestors return.
    leaf->SetActive(false);
    events.clear();
    root->SetActive(false);
    EXPECT_EQ(events, (Events{"root.OnDisable", "mid.OnDisable"})) << "leaf was already off";
    events.clear();
    root->SetActive(false);
    EXPECT_TRUE(events.empty()) << "no change, no hooks";
    root->SetActive(true);
    EXPECT_EQ(events, (Events{"root.OnEnable", "mid.OnEnable"}));
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    EXPECT_TRUE(leaf->GetComponent<Recorder>() != nullptr);
    events.clear();
    // Moving an object under an inactive parent deactivates it too.
    mid->GetTransform().SetParent(&leaf->GetTransform().Parent()->GetGameObject().GetTransform());
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // Only mid reports a change. Its child leaf was already inactive, so it has nothing to be
    // told.
    mid->GetTransform().SetParent(&off->GetTransform());
    EXPECT_EQ(events, (Events{"mid.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionRunsChildrenFirstAndFreesEverything) {
    GameObject* root = MakeRecorded("root");
    GameObject* a = MakeRecorded("a", &root->GetTransform());
    MakeRecorded("a1", &a->GetTransform());
    GameObject* b = MakeRecorded("b", &root->GetTransform());
    b->SetActive(false);  // inactive: OnDestroy (it woke), but no OnDisable
    engine.Step(kFrame);
    events.clear();
    // Taken before Destroy, which only marks the subtree. The memory is released at the end of the
    // next Step, so the drop is measured across that.
    std::size_t before = Object::LiveCount();
    Destroy(root);
    EXPECT_TRUE(root->IsBeingDestroyed());
    EXPECT_TRUE(a->IsBeingDestroyed()) << "the subtree is marked at once";
    engine.Step(kFrame);
    // Two passes over the subtree, each visiting children before their parent. b is missing from
    // the OnDisable pass and present in the OnDestroy one.
    EXPECT_EQ(Transitions(),
              (Events{"a1.OnDisable", "a.OnDisable", "root.OnDisable", "a1.OnDestroy",
                      "a.OnDestroy", "b.OnDestroy", "root.OnDestroy"}));
    EXPECT_EQ(engine.CurrentScene().ObjectCount(), 0u);
    // Four objects, each with a transform and a recorder.
    EXPECT_EQ(before - Object::LiveCount(), 12u);
}

// OnDestroy is paired with Awake: a component whose object was never active has nothing to undo,
// so it is freed silently.
TEST_F(LifecycleTest, ComponentThatNeverWokeGetsNoOnDestroy) {
    GameObject* go = GameObject::Create("never");
    go->SetActive(false);
    go->AddComponent<Recorder>("n");
    Destroy(go);
    engine.Step(kFrame);
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, HandlesReadNullOnceTheObjectIsFreed) {
    GameObject* go = MakeRecorded("target");
    // One handle for each kind of object that is freed together: the game object, a component and
    // its transform.
    Handle<GameObject> obj(go);
    Handle<Recorder> comp(go->GetComponent<Recorder>());
    Handle<Transform> tr(&go->GetTransform());
    Destroy(go);
    EXPECT_TRUE(obj) << "still there until the end of the frame";
    engine.Step(kFrame);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    EXPECT_EQ(obj.Get(), nullptr);
    // A new object may reuse the slot; the old handle must still read null.
    for (int i = 0; i < 10; ++i) GameObject::Create("filler")->AddComponent<Recorder>("f");
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    // A handle that never pointed at anything counts as empty.
    EXPECT_TRUE(Handle<GameObject>().IsEmpty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = MakeRecorded("host");
    auto* extra = go->AddComponent<Recorder>("extra");
    Handle<Recorder> h(extra);
    engine.Step(kFrame);
    events.clear();
    Destroy(extra);
    // The object has two recorders and the query already returns one, yet the hidden component
    // still gets its last Update in the frame below, before OnDisable and OnDestroy.
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u) << "hidden from queries at once";
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(),
              (Events{"host.Update", "extra.Update", "extra.OnDisable", "extra.OnDestroy"}));
    EXPECT_FALSE(h);
    events.clear();
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(), (Events{"host.Update"}));
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForItsTime) {
    GameObject* go = MakeRecorded("dying");
    Handle<GameObject> h(go);
    Destroy(go, 0.5f);
    // 29 frames of 1/60 s fall just short of the 0.5 s delay, and the 30th reaches it. The
    // deadline is inclusive, so the object goes in that very frame.
    engine.Run(29, kFrame);
    EXPECT_TRUE(h) << "0.483 s";
    // A pending timer does not mark the object. The raw pointer can still be read here because the
    // handle has just shown that the object is alive.
    EXPECT_FALSE(go->IsBeingDestroyed());
    engine.Step(kFrame);
    EXPECT_FALSE(h) << "0.5 s";
    EXPECT_EQ(Transitions().back(), "dying.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestructionOfAnAlreadyDestroyedObjectIsHarmless) {
    GameObject* parent = MakeRecorded("parent");
    GameObject* child = MakeRecorded("child", &parent->GetTransform());
    Destroy(child, 0.2f);
    Destroy(parent);
    // The parent takes the child with it in the first frame, and the child's 0.2 s timer runs out
    // around frame 12, well within these 30. By then it must find nothing to destroy.
    engine.Run(30, kFrame);
    EXPECT_EQ(engine.CurrentScene().ObjectCount(), 0u);
    int destroys = 0;
    // Each comparison adds 0 or 1, which counts how often the child's OnDestroy ran.
    for (const auto& e : events) destroys += e == "child.OnDestroy";
    EXPECT_EQ(destroys, 1);
}

TEST_F(LifecycleTest, ChildCreatedInOnDestroyDiesWithItsParent) {
    GameObject* go = MakeRecorded("mother");
    // The new child hangs under an object that is already being torn down, so it was not part of
    // the subtree marked by Destroy. It must still be removed in the same frame, or it would keep
    // a freed parent.
    go->GetComponent<Recorder>()->onDestroy = [this](Recorder& r) {
        MakeRecorded("orphan", &r.GetTransform());
    };
    Destroy(go);
    engine.Step(kFrame);
    EXPECT_EQ(engine.CurrentScene().ObjectCount(), 0u);
    EXPECT_EQ(Transitions().back(), "orphan.OnDestroy");
    engine.Step(kFrame);  // nothing left pointing at the freed parent
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsNothingElse) {
    GameObject* a = MakeRecorded("a");
    GameObject* b = MakeRecorded("b");
    MakeRecorded("c");
    Handle<GameObject> hb(b);
    // The action runs again in the second frame, when b is gone and the handle reads null, so this
    // also relies on Destroy accepting a null pointer. A captured raw pointer would dangle there.
    a->GetComponent<Recorder>()->onUpdate = [hb](Recorder&) { Destroy(hb.Get()); };
    engine.Step(kFrame);
    events.clear();
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(), (Events{"a.Update", "c.Update"}))
        << "b already left in the first frame, and c is not skipped";
}

// Adds nothing to the fixture and serves to group the scene tests under their own suite name.
class SceneReloadTest : public LifecycleTest {};

TEST_F(SceneReloadTest, ReloadTearsDownTheOldObjectsAndStartsTheNewOnesNextFrame) {
    int builds = 0;
    // The builder runs on each load, and the counter gives each generation its own name: m1 for
    // the first load, m2 for the reload.
    engine.RegisterScene("Main", [&](Scene&) {
        ++builds;
        MakeRecorded("m" + std::to_string(builds));
    });
    engine.RegisterScene("Library", [&](Scene&) { MakeRecorded("lib"); });
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.Step(kFrame);
    events.clear();
    // The request is made in the middle of m1's Update. The swap waits for the end of that frame,
    // where the new objects wake at once but get their Start in the following Step.
    GameObject::Find("m1")->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        engine.LoadScene("Main");
    };
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(),
              (Events{"m1.Update", "m1.OnDisable", "m1.OnDestroy", "m2.Awake", "m2.OnEnable"}));
    EXPECT_EQ(engine.CurrentScene().GetName(), "Main");
    events.clear();
    engine.Step(kFrame);
    EXPECT_EQ(NoFixed(), (Events{"m2.Start", "m2.Update"}));
    EXPECT_EQ(GameObject::Find("m1"), nullptr);

    // An unknown name is reported at the call itself, with no Step in between, and does not stop
    // the next request from going through.
    engine.LoadScene("Nowhere");
    EXPECT_TRUE(Log::Contains("no scene named Nowhere"));
    engine.LoadScene("Library");
    engine.Step(kFrame);
    EXPECT_EQ(engine.CurrentScene().GetName(), "Library");
    EXPECT_NE(GameObject::Find("lib"), nullptr);
}

TEST_F(SceneReloadTest, LoadSceneNowFromAHookIsDeferredToTheEndOfTheFrame) {
    engine.RegisterScene("A", [&](Scene&) {
        MakeRecorded("a");
        MakeRecorded("a2");
    });
    engine.RegisterScene("B", [&](Scene&) { MakeRecorded("b"); });
    engine.LoadSceneNow("A");
    engine.Step(kFrame);
    events.clear();
    GameObject::Find("a")->GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
        // Returns true although the scene is not loaded yet: inside a frame the call only queues
        // the change.
        EXPECT_TRUE(engine.LoadSceneNow("B"));
    };
    engine.Step(kFrame);
    // Unloading goes root by root, so a gets both its OnDisable and OnDestroy before a2 gets
    // either.
    EXPECT_EQ(NoFixed(), (Events{"a.Update", "a2.Update", "a.OnDisable", "a.OnDestroy",
                                 "a2.OnDisable", "a2.OnDestroy", "b.Awake", "b.OnEnable"}))
        << "the rest of the old scene's frame runs on a live scene";
    EXPECT_EQ(engine.CurrentScene().GetName(), "B");
}

TEST_F(SceneReloadTest, ObjectsMadeWhileUnloadingAreTornDownWithTheirHooks) {
    engine.RegisterScene("A", [&](Scene&) {
        // Runs while A is being unloaded, so the teardown has to cope with a root added after it
        // began. The new object wakes normally and is then disabled and destroyed after a.
        MakeRecorded("a")->GetComponent<Recorder>()->onDisable = [this](Recorder&) {
            MakeRecorded("farewell");  // a root of the scene being left
        };
    });
    engine.RegisterScene("B", [](Scene&) {});
    // Counted before A is built and compared once the empty scene B is in place, so anything left
    // over from A would show as a higher count.
    std::size_t live = Object::LiveCount();
    engine.LoadSceneNow("A");
    engine.LoadSceneNow("B");
    EXPECT_EQ(Transitions(),
              (Events{"a.Awake", "a.OnEnable", "a.OnDisable", "farewell.Awake", "farewell.OnEnable",
                      "a.OnDestroy", "farewell.OnDisable", "farewell.OnDestroy"}));
    EXPECT_EQ(Object::LiveCount(), live) << "everything made for or during A is freed";
}

TEST_F(SceneReloadTest, TimedDestructionDoesNotCrossAScene) {
    engine.RegisterScene("A", [&](Scene&) { Destroy(MakeRecorded("doomed"), 0.1f); });
    engine.RegisterScene("B", [&](Scene&) { MakeRecorded("doomed"); });
    engine.LoadSceneNow("A");
    engine.LoadSceneNow("B");
    // 20 frames are about 0.33 s, well past the 0.1 s timer set in A. B's object has the same name
    // as the one that was timed and must outlive it.
    engine.Run(20, kFrame);
    EXPECT_NE(GameObject::Find("doomed"), nullptr);
}

}  // namespace
