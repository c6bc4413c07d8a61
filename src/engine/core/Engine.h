#pragma once
// The engine: frame loop, scenes, templates, systems, scheduler and destruction.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Template.h"
#include "engine/core/TweenManager.h"

namespace petri::engine {

/// A service that takes part in the frame (physics, input, audio, rendering). Systems
/// are owned by the Engine and called in the order they were added. A system may be
/// added at any time, also from inside another system's hook; it joins from that call on.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// First thing in every frame, before any fixed step: read this frame's input.
    virtual void BeginFrame(float /*dt*/) {}
    /// Once per fixed step, after every component's FixedUpdate (the physics step).
    virtual void FixedStep(float /*fixedDt*/) {}
    /// After the frame's tweens have advanced, before deferred destruction: per-frame
    /// bookkeeping.
    virtual void LateFrame(float /*dt*/) {}
    /// Last thing in every frame, after destruction and scene loads: draw the frame.
    virtual void Render() {}
    /// Just before the current scene's objects are destroyed.
    virtual void BeforeSceneUnload() {}
    /// After the old scene's objects are gone, before the new scene is built.
    virtual void SceneCleared() {}
    /// After a new scene has been built.
    virtual void AfterSceneLoad() {}
};

/// The one engine instance. Create it first (tests create one per test), register scenes
/// and systems, load a scene, then call Step once per frame.
///
/// Services: the engine itself owns the scene (with its render values), the scheduler and
/// the tweens. The platform systems (input, UI, physics, audio) are engine systems; the
/// standard set is added in one fixed order by AddStandardSystems (engine/services), and
/// each is reached through System<T>() or its class's own Get, never created on demand.
class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine; asserts that one exists.
    static Engine& Get();
    static bool Exists();

    // ---- frame ----
    /// Runs Time::FramesPerStep() frames, each covering `dt` seconds (scaled by
    /// Time::TimeScale), then draws once. Negative or NaN times count as 0. Called from
    /// inside a frame it logs and does nothing.
    void Step(float dt);
    /// The same frames without drawing (a display that fell behind catches up).
    void StepWithoutDrawing(float dt);
    /// Step 8 alone: draws the latest frame again.
    void Render();
    /// Ends the current step after this frame even when the speed asks for more frames (a
    /// picture of this very frame was asked for). Read by StepEndedEarly until the next step.
    void EndStepAfterThisFrame() { endStepEarly = true; }
    bool StepEndedEarly() const { return stepEndedEarly; }
    /// Runs `frames` frames of `dt` each.
    void Run(int frames, float dt = 1.0f / 60.0f);
    /// Asks the main loop to end after this frame (the desktop loop reads it).
    void Quit() {
        quitRequested = true;
        endStepEarly = true;
    }
    bool IsQuitRequested() const { return quitRequested; }

    // ---- scenes ----
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Loads the scene after the current frame (old objects destroyed, new ones built).
    void LoadScene(const std::string& name);
    /// Replaces the current scene now (start-up and tests). Returns false if unknown.
    /// Called from inside a frame (a hook), it cannot tear down the scene whose objects
    /// are running, so it logs and defers like LoadScene (returning true).
    bool LoadSceneNow(const std::string& name);
    /// The loaded scene. There is always one between construction and destruction.
    Scene& CurrentScene() {
        PETRI_ASSERT(scene, "Engine::CurrentScene called while no scene is loaded");
        return *scene;
    }

    // ---- templates ----
    /// Registers (or replaces the builder of) a template; the pointer stays valid for the
    /// engine's life.
    const Template* RegisterTemplate(const std::string& name, Template::Builder builder);
    const Template* FindTemplate(const std::string& name) const;
    /// Called on each (source, copy) pair of objects when a live object is instantiated.
    using CopyHook = std::function<void(const GameObject& source, GameObject& copy)>;
    void AddCopyHook(CopyHook hook) { copyHooks.push_back(std::move(hook)); }
    const std::vector<CopyHook>& CopyHooks() const { return copyHooks; }

    // ---- systems ----
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// The engine's system of type T. Asserts that it was added: services are added at
    /// start-up (AddStandardSystems), not on first use.
    template <class T>
    T& System() const {
        T* found = GetSystem<T>();
        if (!found) detail::AssertFailed("GetSystem<T>()", "this engine system was never added",
                                         __FILE__, __LINE__);
        return *found;
    }

    Scheduler& GetScheduler() { return scheduler; }
    /// The running tweens (advanced in the tween phase of each frame).
    TweenManager& GetTweens() { return tweens; }

    /// Deferred destruction of an object after `delay` seconds of game time.
    void DestroyLater(GameObject& object, float delay);

    /// Game time, frame count and the physics steps' leftover time: the clock a run's
    /// course depends on. A replay puts it back as it was when the run's scene loaded.
    struct Clock {
        double time = 0;
        std::uint64_t frameCount = 0;
        double fixedAccumulator = 0;
    };
    Clock GetClock() const;
    /// Sets the clock (between frames only; logs and does nothing inside one).
    void SetClock(const Clock& clock);

private:
    void RunFrame(float dt);
    void FinishFrame();

    std::unique_ptr<Scene> scene;
    std::map<std::string, SceneBuilder> sceneBuilders;
    std::map<std::string, std::unique_ptr<Template>> templates;
    std::vector<CopyHook> copyHooks;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    Scheduler scheduler;
    TweenManager tweens;
    std::optional<std::string> pendingScene;
    struct TimedDestroy {
        Handle<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys;
    double fixedAccumulator = 0;
    bool quitRequested = false;
    bool inFrame = false;
    bool endStepEarly = false;
    bool stepEndedEarly = false;
};

// ---- free functions used by game code ----

/// Builds a fresh hierarchy from a template under `parent`. Awake/OnEnable run inside.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
/// Same, then places the new root at a local position and rotation.
GameObject* Instantiate(const Template& t, Transform* parent, const Vec3& localPosition,
                        const Quat& localRotation);
/// Copies a live object: rebuilds it from its template, then copies the local pose of
/// every object of the hierarchy and runs the copy hooks (material colours). Objects
/// not made from a template are copied as an empty object with the same name and pose.
GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
/// Destroys the object and its children at the end of the frame, or after `delay`.
void Destroy(GameObject* object, float delay = 0.0f);
/// Removes a component at the end of the frame.
void Destroy(Component* component);

}  // namespace petri::engine
