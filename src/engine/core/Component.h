#pragma once
// Base class for all behaviour attached to a GameObject.

#include <functional>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace petri::engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// A piece of behaviour owned by one GameObject. Override only the hooks you need; the
/// engine calls each hook in the order documented in GameObject.h. Constructors should
/// stay trivial: set-up belongs in Awake and Start, when the whole object exists.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to. Valid for the component's whole life
    /// (from AddComponent on; a component constructed by hand has no object yet).
    GameObject& GetGameObject() const {
        PETRI_ASSERT(owner, "component used before it was attached to an object");
        return *owner;
    }
    /// Shortcut for GetGameObject().GetTransform().
    Transform& GetTransform() const;

    /// The component's own switch. A disabled component gets no Update or FixedUpdate,
    /// and OnDisable / OnEnable run when the switch changes while its object is active.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True once Destroy has been requested for this component or its object.
    bool IsBeingDestroyed() const { return destroyRequested; }

    // ---- Lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics: a new touching pair began (both bodies are told, one after the other).
    virtual void OnCollisionEnter(const Collision&) {}
    /// Physics: `other` entered or left a trigger that this object owns or is inside.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // ---- Scheduled calls (by name) ----
    /// Runs `call` once after `delay` seconds of game time. The name identifies it for
    /// CancelInvoke and IsInvoking. Cancelled when the component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    /// Runs `call` after `delay` seconds and then every `rate` seconds until cancelled.
    void InvokeRepeating(const std::string& name, float delay, float rate,
                         std::function<void()> call);
    /// Cancels every pending call of this component with that name.
    void CancelInvoke(const std::string& name);
    /// Cancels every pending call of this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // ---- Resumable routines ----
    /// Runs `routine` at once up to its first wait, then resumes it each frame it is due.
    /// The routine is stopped when this component is destroyed or its object deactivated
    /// (disabling only the component does not stop it). On an inactive object the routine
    /// is refused (logged) and 0 returned.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enabledState = false;  // OnEnable ran without a matching OnDisable
    bool started = false;
    bool destroyRequested = false;
    bool destroyed = false;
    bool pendingBuild = false;
    std::uint8_t hooks = 0;
    std::int32_t updateSlot = -1;
    std::int32_t fixedSlot = -1;

    // Brings Awake/OnEnable/OnDisable in line with the object's activity and the switch.
    void RefreshState();
};

/// Bits telling the scene which per-frame hooks a component class overrides, so that the
/// frame only visits components that do work.
enum ComponentHook : std::uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
};

}  // namespace petri::engine
