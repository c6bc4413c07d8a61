#pragma once
// A named object in a scene: a Transform, a layer, an active flag and components.
//
// Lifecycle, in the order the engine runs it:
//  1. Creation. Inside Instantiate or a scene build, every component of the new hierarchy
//     is attached first; then, component by component in hierarchy order, Awake and (if
//     enabled) OnEnable run. Outside a build, AddComponent runs them at once. A component
//     on an inactive object waits for its object's first activation before Awake.
//  2. Start runs once, in the frame's start phase, before the component's first Update
//     and only while it is active and enabled.
//  3. Every frame: FixedUpdate for each physics step, then Update.
//  4. SetActive(false) runs OnDisable on the active components below it and stops the
//     routines of every component below (disabled ones too); SetActive(true) runs OnEnable
//     again. SetEnabled does the same for one component, but leaves its routines running.
//     Awake that deactivates its own object gets no OnEnable until it is activated again.
//  5. Destroy takes effect at the end of the frame (or after a delay): OnDisable (if it
//     was active and enabled) runs on every component, children first, then OnDestroy (if
//     it woke) likewise; children created by those hooks die too; then the objects are
//     freed and every handle to them reads as null. Scheduled calls and routines of the
//     components end with them; tweens owned by them end without their completion.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace petri::engine {

class Scene;
class Template;
class GameObject;

namespace detail {
GameObject* NewObjectInCurrentScene(const std::string& name, Transform* parent,
                                    std::unique_ptr<Transform> transform);
}  // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    /// Creates an empty object in the current scene under `parent` (null: a root).
    /// TTransform is Transform or a subclass (UI objects use RectTransform).
    template <class TTransform = Transform>
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// Physics layer 0..31.
    int GetLayer() const { return layer; }
    void SetLayer(int value);

    bool IsActiveSelf() const { return activeSelf; }
    /// Active and every ancestor active.
    bool IsActiveInHierarchy() const;
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform; }
    /// The template this object was instantiated from, or null.
    const Template* GetTemplate() const { return fromTemplate; }
    /// True from the moment Destroy (without delay) is requested for it or an ancestor.
    bool IsBeingDestroyed() const { return destroyRequested; }

    /// Attaches a new component. Returns a pointer valid until the component is destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or its descendants (depth first), active or not.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
    /// First T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// First active object of the current scene with that name (in creation order, at any
    /// depth, not being destroyed), or null.
    static GameObject* Find(std::string_view name);

private:
    // Re-runs the activity rules for this object and all below it.
    void RefreshHierarchy();

    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;
    friend GameObject* Instantiate(const Template&, Transform*);
    friend GameObject* detail::NewObjectInCurrentScene(const std::string&, Transform*,
                                                       std::unique_ptr<Transform>);
    GameObject() = default;
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);

    std::string name;
    int layer = 0;
    bool activeSelf = true;
    bool destroyRequested = false;
    Transform* transform = nullptr;
    Scene* scene = nullptr;
    const Template* fromTemplate = nullptr;
    std::size_t sceneIndex = 0;
    std::vector<std::unique_ptr<Component>> components;
};

// ---- templates ----

namespace detail {
template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        h |= kHookFixedUpdate;
    return h;
}
}  // namespace detail

template <class TTransform>
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return detail::NewObjectInCurrentScene(name, parent, std::make_unique<TTransform>());
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), detail::HooksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (!c->IsBeingDestroyed())
            if (auto* t = KindCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->IsBeingDestroyed())
            if (auto* t = KindCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform->Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !IsActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform->Children())
        for (T* t : child->GetGameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace petri::engine
