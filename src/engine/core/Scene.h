#pragma once
// The objects of one loaded scene and the per-frame walk over their components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace petri::engine {

/// The lighting values a scene sets for itself (read by the renderer through
/// RenderSettings). Every scene starts from these defaults, so one scene's light never
/// carries into the next.
struct SceneLighting {
    /// Light that reaches every lit surface from all sides (a dim grey-blue by default).
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    /// Factor on the ambient colour, >= 0.
    float ambientIntensity = 1.0f;
};

/// Owns every GameObject of the loaded scene. Created and replaced by the Engine.
class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    /// Grows whenever something the UI lays out or draws may have changed: a widget's
    /// text, colour, rectangle or order, an object shown or hidden, a component added,
    /// switched or destroyed. The UI system lays out and rebuilds its draw list only
    /// when it has grown; a 3D model turning under a card does not touch it.
    std::uint64_t UiRevision() const { return uiRevision; }
    void MarkUiChanged() { ++uiRevision; }
    /// This scene's lighting values; a new scene starts from the defaults.
    SceneLighting& Lighting() { return lighting; }
    /// Live objects in creation order (including inactive ones).
    std::vector<GameObject*> Objects() const;
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return liveObjects; }

    /// While a build is open, new components wait; closing the outermost build runs their
    /// Awake and OnEnable in attach order.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    bool IsBuilding() const { return buildDepth > 0; }

    /// Marks `object` (and its subtree) for destruction at the end of the frame.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    /// Runs the destruction that was requested; repeats while OnDestroy requests more.
    void FlushDestroy();
    /// Destroys every object (scene unload).
    void DestroyAll();

    // Frame phases, called by the Engine.
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();

private:
    friend class GameObject;
    friend class Component;
    friend GameObject* detail::NewObjectInCurrentScene(const std::string&, Transform*,
                                                       std::unique_ptr<Transform>);
    GameObject* AddObject(std::unique_ptr<GameObject> object);
    void OnAttached(Component& component);
    void OnEnabledStateChanged(Component& component);

    void Compact();
    void DestroyNow(GameObject& root);
    // One component's teardown, in order: OnDisable if it was enabled; OnDestroy (if it
    // woke) with its scheduled calls and routines stopped; then out of the frame lists.
    void DisableForTeardown(Component& c);
    void RunDestroyHooks(Component& c);
    void Unlist(Component& c);

    std::string name;
    SceneLighting lighting;
    std::uint64_t uiRevision = 0;
    std::vector<std::unique_ptr<GameObject>> objects;  // may hold null slots until Compact
    std::size_t liveObjects = 0;
    std::vector<Component*> updaters;
    std::vector<Component*> fixedUpdaters;
    std::vector<Handle<Component>> pendingStart;
    std::vector<Handle<Component>> pendingBuild;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
    int buildDepth = 0;
    std::size_t deadSlots = 0;  // empty entries in the lists above, closed by Compact
};

}  // namespace petri::engine
