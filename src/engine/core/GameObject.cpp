/*
 * Builds scene objects, attaches their components and carries activity changes down the tree. A
 * new object joins the current scene before anything else, because Attach reports to that scene,
 * and its Transform goes through Attach like later components. Each object stores just its own
 * active flag; the effective state is worked out by walking up the parents, so flipping one flag
 * means refreshing everything below it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace petri::engine {

namespace detail {
GameObject* NewObjectInCurrentScene(const std::string& name, Transform* parent,
                                    std::unique_ptr<Transform> transform) {
    Scene& scene = Engine::Get().CurrentScene();
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = scene.AddObject(std::move(owned));
    go->name = name;
    // Kept as a raw pointer before the move below empties `transform`; the parent link uses it
    // too.
    go->transform = transform.get();
    if (parent) {
        go->transform->parent = parent;
        parent->children.push_back(go->transform);
        // Copied once at creation: a later SetLayer on the parent does not reach its children.
        go->layer = parent->GetGameObject().layer;
    }
    go->Attach(std::move(transform), 0);
    return go;
}
}  // namespace detail

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    // A rejected value, such as 32, leaves the old layer in place.
    if (value < 0 || value > 31) {
        Log::Debug("SetLayer: layer out of range 0..31 on " + name);
        return;
    }
    layer = value;
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Set before the refresh, since IsActiveInHierarchy reads this flag.
    activeSelf = value;
    if (scene) scene->MarkUiChanged();
    RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
    // Copy the lists: hooks may add components or children while we walk.
    std::vector<Handle<Component>> comps;
    comps.reserve(components.size());
    for (auto& c : components) comps.emplace_back(c.get());
    for (auto& h : comps)
        if (Component* c = h.Get()) c->RefreshState();
    // Gathered after the component hooks ran, so children they added are visited too; a child
    // destroyed meanwhile reads as null and is skipped.
    std::vector<Handle<GameObject>> kids;
    for (Transform* child : transform->Children()) kids.emplace_back(&child->GetGameObject());
    for (auto& h : kids)
        if (GameObject* k = h.Get()) k->RefreshHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component& c = *component;
    c.kinds = c.DeclaredKinds();
    PETRI_ASSERT(components.empty() || !(c.kinds & kind::Transform),
                 "an object has exactly one Transform, made with it; a second cannot be added");
    c.owner = this;
    c.hooks = hooks;
    components.push_back(std::move(component));
    // A component added to a dying object is marked as dying with it, so GetComponent skips it.
    if (destroyRequested) c.destroyRequested = true;
    // A new object (its transform) or a new widget on one changes what the UI shows.
    scene->MarkUiChanged();
    // Comes last, when the component's owner, kinds and hooks are set and it is in the list.
    scene->OnAttached(c);
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : Engine::Get().CurrentScene().Objects())
        if (go->GetName() == name && go->IsActiveInHierarchy() && !go->IsBeingDestroyed()) return go;
    return nullptr;
}

}  // namespace petri::engine
