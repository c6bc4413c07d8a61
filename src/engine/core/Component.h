#pragma once
// Base class for all behaviour attached to a GameObject.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace petri::engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Bits naming the kinds of component that hot paths look for (the UI walk, the physics
/// binding, the dish's reports). A component's kinds are fixed when it is attached, so
/// `KindCast` answers with one test of a bit instead of a walk of the type hierarchy.
using ComponentKinds = std::uint32_t;
namespace kind {
inline constexpr ComponentKinds Transform = 1u << 0;
inline constexpr ComponentKinds RectTransform = 1u << 1;
inline constexpr ComponentKinds Graphic = 1u << 2;
inline constexpr ComponentKinds CanvasGroup = 1u << 3;
inline constexpr ComponentKinds RectMask2D = 1u << 4;
inline constexpr ComponentKinds Rigidbody = 1u << 5;
inline constexpr ComponentKinds Collider = 1u << 6;
inline constexpr ComponentKinds Canvas = 1u << 7;
inline constexpr ComponentKinds LodGroup = 1u << 8;
inline constexpr ComponentKinds MeshRenderer = 1u << 9;
/// The first bit the game may give kinds of its own.
inline constexpr ComponentKinds FirstGameKind = 1u << 16;
}  // namespace kind

/// Names the class `Self` (derived from `Base`) as a kind of its own with bit `Bit`.
/// Put it first in the class body; it leaves the access public.
#define PETRI_COMPONENT_KIND(Self, Base, Bit)                                         \
public:                                                                               \
    using KindOwner = Self;                                                           \
    static constexpr ::petri::engine::ComponentKinds kKindBit = (Bit);                \
    static constexpr ::petri::engine::ComponentKinds kKinds = Base::kKinds | (Bit);   \
    ::petri::engine::ComponentKinds DeclaredKinds() const override { return kKinds; } \
                                                                                      \
public:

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

    /// The kinds (see `kind`) of this component's class and its bases.
    static constexpr ComponentKinds kKinds = 0;
    ComponentKinds Kinds() const { return kinds; }
    /// The kinds of the most derived class; read once, when the component is attached.
    virtual ComponentKinds DeclaredKinds() const { return kKinds; }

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

protected:
    /// Tells the scene that something the UI lays out or draws changed (see
    /// Scene::UiRevision). Widgets call it from their setters when a value really changes.
    void MarkUiChanged() const;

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
    ComponentKinds kinds = 0;
    std::int32_t updateSlot = -1;
    std::int32_t fixedSlot = -1;

    // Brings Awake/OnEnable/OnDisable in line with the object's activity and the switch.
    void RefreshState();
};

/// `c` as a `T`, or null. A class named as a kind (PETRI_COMPONENT_KIND) is told by its
/// bit; any other by dynamic_cast.
template <class T, class C>
    requires std::is_base_of_v<Component, std::remove_const_t<C>>
auto KindCast(C* c) -> std::conditional_t<std::is_const_v<C>, const T*, T*> {
    using Out = std::conditional_t<std::is_const_v<C>, const T, T>;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (requires { typename T::KindOwner; }) {
        if (!c || !(c->Kinds() & T::kKindBit)) return nullptr;
        // A class below a named kind: only members of that kind can be one.
        if constexpr (std::is_same_v<typename T::KindOwner, T>)
            return static_cast<Out*>(c);
        else
            return dynamic_cast<Out*>(c);
    } else {
        return dynamic_cast<Out*>(c);
    }
}

/// Bits telling the scene which per-frame hooks a component class overrides, so that the
/// frame only visits components that do work.
enum ComponentHook : std::uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
};

}  // namespace petri::engine
