/*
 * Drives the game frame by frame and owns what a frame works on: the scene, systems, templates,
 * scheduler and tweens. A step runs one or more frames and then draws once. Each frame moves the
 * clock, lets systems read input, runs the fixed steps that are due, then updates, scheduled work
 * and tweens, and ends with deferred destruction and a pending scene load. The inFrame flag guards
 * this order: calls that would step, draw or replace the scene in the middle of a frame are
 * refused or put off. The free functions at the end build, copy and destroy objects in the live
 * engine's current scene.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace petri::engine {
namespace {
// Set by the constructor and cleared last in the destructor, so Engine::Get still works while
// systems and templates are being freed.
Engine* current = nullptr;
// At most this much real time is caught up with physics steps in one frame.
constexpr double kMaxCatchUp = 0.333;
}  // namespace

Engine::Engine() {
    if (current) {
        std::fprintf(stderr, "Engine: only one engine may exist at a time\n");
        std::abort();
    }
    current = this;
    // Time is static and outlives an engine, so its values are put back here; otherwise a new
    // engine would start with the clock and speed of the last one.
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::time = 0;
    Time::frameCount = 0;
    Time::timeScale = 1;
    Time::framesPerStep = 1;
    Time::fixedDeltaTime = 0.02f;
    scene = std::make_unique<Scene>("Untitled");
}

Engine::~Engine() {
    // Loops over systems go by index because a hook may add a system, and the growing vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeSceneUnload();
    scene->DestroyAll();
    tweens.Clear();
    scheduler.Clear();
    scene.reset();
    // Systems may hold engine objects; free them last, newest first.
    while (!systems.empty()) systems.pop_back();
    // Objects point at the template they came from, so templates are freed after the scene.
    templates.clear();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) {
        std::fprintf(stderr, "Engine::Get called with no engine\n");
        std::abort();
    }
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::Step(float dt) {
    if (inFrame) {
        Log::Debug("Engine::Step called from inside a frame; ignored");
        return;
    }
    StepWithoutDrawing(dt);
    Render();
}

void Engine::StepWithoutDrawing(float dt) {
    if (inFrame) {
        Log::Debug("Engine::Step called from inside a frame; ignored");
        return;
    }
    if (!(dt >= 0)) dt = 0;  // also NaN
    // Read again after each frame: leaving a fast dish puts the speed back to one.
    endStepEarly = false;
    stepEndedEarly = false;
    for (int i = 0; i < Time::FramesPerStep(); ++i) {
        // True just for the last planned frame: with three frames per step it goes false, false,
        // true.
        Time::frameShown = i + 1 >= Time::FramesPerStep();
        RunFrame(dt);
        // The frame that asked for the end still runs to completion. If the second of four asks,
        // two frames run and StepEndedEarly reports true.
        if (endStepEarly) {
            stepEndedEarly = true;
            break;
        }
    }
    Time::frameShown = true;
}

void Engine::Render() {
    // In the middle of a frame, objects may be half updated or waiting for destruction, so nothing
    // is drawn.
    if (inFrame) return;
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->Render();
}

Engine::Clock Engine::GetClock() const {
    return Clock{Time::time, Time::frameCount, fixedAccumulator};
}

void Engine::SetClock(const Clock& clock) {
    if (inFrame) {
        Log::Debug("Engine::SetClock called from inside a frame; ignored");
        return;
    }
    Time::time = clock.time;
    Time::frameCount = clock.frameCount;
    fixedAccumulator = clock.fixedAccumulator;
}

void Engine::RunFrame(float dt) {
    inFrame = true;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;

    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->BeginFrame(Time::deltaTime);

    // The cap limits how many physics steps a slow frame can cause. A frame of 1 s adds just 0.333
    // s, which gives 16 steps of 0.02 s and leaves about 0.013 s for the next frame; the remaining
    // time is dropped for physics, though Time::time moves on by the full second.
    fixedAccumulator += std::min<double>(Time::deltaTime, kMaxCatchUp);
    const double fixedDt = Time::fixedDeltaTime;
    // The small slack lets a sum that rounding left just under a full step still count as one. A
    // fixed step of zero or less runs no physics, where the loop would otherwise never end.
    while (fixedDt > 0 && fixedAccumulator + 1e-9 >= fixedDt) {
        fixedAccumulator -= fixedDt;
        scene->RunFixedUpdate();
        for (std::size_t i = 0; i < systems.size(); ++i)
            systems[i]->FixedStep(Time::fixedDeltaTime);
    }

    scene->RunStart();
    scene->RunUpdate();
    scheduler.Run(Time::time, Time::frameCount);
    tweens.Advance(Time::deltaTime);
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->LateFrame(Time::deltaTime);
    FinishFrame();
    inFrame = false;
}

void Engine::Run(int frames, float dt) {
    // The quit flag is tested before each step, so a request made earlier means no step runs at
    // all.
    for (int i = 0; i < frames && !quitRequested; ++i) Step(dt);
}

void Engine::FinishFrame() {
    if (!timedDestroys.empty()) {
        // Requests go out first and the list is pruned after, with the same time test, so an entry
        // that has come due is requested once and then leaves. Entries whose object is already
        // gone are pruned too, even before they are due.
        for (auto& d : timedDestroys)
            if (d.due <= Time::time + 1e-6)
                if (GameObject* go = d.object.Get()) scene->RequestDestroy(*go);
        timedDestroys.erase(std::remove_if(timedDestroys.begin(), timedDestroys.end(),
                                           [](const TimedDestroy& d) {
                                               return d.due <= Time::time + 1e-6 || !d.object.Get();
                                           }),
                            timedDestroys.end());
    }
    scene->FlushDestroy();
    if (pendingScene) {
        // The name is copied and the request cleared before loading. If the scene's builder calls
        // LoadScene itself, that new request stays and is served at the end of the next frame.
        std::string name = *pendingScene;
        pendingScene.reset();
        inFrame = false;  // the frame's objects are done: the scene may be replaced now
        LoadSceneNow(name);
    }
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    sceneBuilders[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return sceneBuilders.count(name) > 0; }

void Engine::LoadScene(const std::string& name) {
    // An unknown name is refused at once and leaves an earlier pending request in place; among
    // known names, the last one asked for wins.
    if (!HasScene(name)) {
        Log::Debug("LoadScene: no scene named " + name);
        return;
    }
    pendingScene = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
    auto it = sceneBuilders.find(name);
    if (it == sceneBuilders.end()) {
        Log::Debug("LoadScene: no scene named " + name);
        return false;
    }
    if (inFrame) {
        Log::Debug("LoadSceneNow called during a frame; " + name + " loads after the frame");
        pendingScene = name;
        return true;
    }
    // The order matters: systems hear of the unload while the old objects still exist, clear up
    // once they are gone, and hear of the load when the new scene is complete.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeSceneUnload();
    scene->DestroyAll();
    // Delayed destructions belong to the old scene's objects, so they go with it; the clock itself
    // runs on.
    timedDestroys.clear();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->SceneCleared();
    scene = std::make_unique<Scene>(name);
    scene->BeginBuild();
    it->second(*scene);
    scene->EndBuild();
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->AfterSceneLoad();
    return true;
}

const Template* Engine::RegisterTemplate(const std::string& name, Template::Builder builder) {
    auto& slot = templates[name];
    // An existing template is kept and just its builder is swapped, so pointers handed out earlier
    // stay valid.
    if (slot) {
        slot->SetBuilder(std::move(builder));
    } else {
        slot = std::make_unique<Template>(name, std::move(builder));
    }
    return slot.get();
}

const Template* Engine::FindTemplate(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

void Engine::DestroyLater(GameObject& object, float delay) {
    // A handle is stored rather than a pointer because the object may be destroyed before its
    // time. With Time::time at 10 and a delay of 2, it is due at 12.
    timedDestroys.push_back({Handle<GameObject>(&object), Time::time + delay});
}

// ---- free functions ----

GameObject* Instantiate(const Template& t, Transform* parent) {
    Scene& scene = Engine::Get().CurrentScene();
    scene.BeginBuild();
    GameObject* root = t.BuildRaw(parent);
    if (root) {
        root->fromTemplate = &t;
        // A builder may leave its root under some other parent, so the requested one is enforced
        // here.
        if (root->GetTransform().Parent() != parent) root->GetTransform().SetParent(parent, false);
    }
    scene.EndBuild();
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent, const Vec3& localPosition,
                        const Quat& localRotation) {
    Scene& scene = Engine::Get().CurrentScene();
    // This outer build stays open around the one inside Instantiate, so the pose is set before the
    // outer EndBuild.
    scene.BeginBuild();
    GameObject* root = Instantiate(t, parent);
    if (root) {
        root->GetTransform().SetLocalPosition(localPosition);
        root->GetTransform().SetLocalRotation(localRotation);
    }
    scene.EndBuild();
    return root;
}

namespace {
// Walks both hierarchies together and pairs children by index, so the two need the same child
// order. Where the counts differ, the surplus children on either side are left alone: with three
// against two, the first two pairs are copied.
void CopyPose(const GameObject& src, GameObject& dst) {
    Transform& d = dst.GetTransform();
    const Transform& s = src.GetTransform();
    d.SetLocalPosition(s.LocalPosition());
    d.SetLocalRotation(s.LocalRotation());
    d.SetLocalScale(s.LocalScale());
    dst.SetLayer(src.GetLayer());
    // Hooks run for each pair after its pose and layer are set, and before its children are
    // visited.
    for (const auto& hook : Engine::Get().CopyHooks()) hook(src, dst);
    std::size_t n = std::min(s.ChildCount(), d.ChildCount());
    for (std::size_t i = 0; i < n; ++i)
        CopyPose(s.GetChild(i)->GetGameObject(), d.GetChild(i)->GetGameObject());
}
}  // namespace

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    Scene& scene = Engine::Get().CurrentScene();
    scene.BeginBuild();
    GameObject* copy = nullptr;
    // Rebuilding from the template means children added to the source since it was made are not
    // recreated.
    if (const Template* t = source.GetTemplate()) {
        copy = Instantiate(*t, parent);
    } else {
        copy = GameObject::Create(source.GetName(), parent);
    }
    if (copy) {
        CopyPose(source, *copy);
        // Just the root's own active flag is carried over; the flags of its children stay as the
        // template built them.
        if (!source.IsActiveSelf()) copy->SetActive(false);
    }
    scene.EndBuild();
    return copy;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    // Zero, negative and NaN delays all take the other branch, and the object goes at the next
    // flush.
    if (delay > 0) {
        Engine::Get().DestroyLater(*object, delay);
    } else {
        Engine::Get().CurrentScene().RequestDestroy(*object);
    }
}

void Destroy(Component* component) {
    if (!component) return;
    Engine::Get().CurrentScene().RequestDestroy(*component);
}

}  // namespace petri::engine
