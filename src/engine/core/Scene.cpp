#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"

namespace petri::engine {

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects);
    for (const auto& o : objects)
        if (o) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects)
        if (o && !o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::AddObject(std::unique_ptr<GameObject> object) {
    object->scene = this;
    object->sceneIndex = objects.size();
    objects.push_back(std::move(object));
    ++liveObjects;
    return objects.back().get();
}

void Scene::OnAttached(Component& c) {
    if (c.hooks & kHookUpdate) {
        c.updateSlot = static_cast<std::int32_t>(updaters.size());
        updaters.push_back(&c);
    }
    if (c.hooks & kHookFixedUpdate) {
        c.fixedSlot = static_cast<std::int32_t>(fixedUpdaters.size());
        fixedUpdaters.push_back(&c);
    }
    if (buildDepth > 0) {
        c.pendingBuild = true;
        pendingBuild.emplace_back(&c);
    } else {
        c.RefreshState();
    }
}

void Scene::EndBuild() {
    if (buildDepth == 0) return;
    if (--buildDepth > 0) return;
    // Take this build's components: an Instantiate inside one of their Awakes opens and
    // closes a build of its own, which wakes its own objects before it returns.
    std::vector<Handle<Component>> batch;
    batch.swap(pendingBuild);
    for (auto& h : batch) {
        Component* c = h.Get();
        if (!c) continue;
        c->pendingBuild = false;
        c->RefreshState();
    }
}

void Scene::OnEnabledStateChanged(Component& c) {
    if (c.enabledState && !c.started) pendingStart.emplace_back(&c);
}

namespace {
// How far ahead the update passes start loading the components they will call: each
// component lives wherever it was allocated, so without this every call begins by
// waiting for its object.
constexpr std::size_t kUpdateAhead = 8;

// The component's first lines: its own flags and the fields its update reads first.
// A prefetch never faults, so an emptied slot (null) needs no test.
void PrefetchComponent(const Component* c) {
    const auto* bytes = reinterpret_cast<const char*>(c);
    PrefetchRead(bytes);
    PrefetchRead(bytes + 64);
    PrefetchRead(bytes + 128);
}
}  // namespace

void Scene::RunFixedUpdate() {
    std::size_t n = fixedUpdaters.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kUpdateAhead < n) PrefetchComponent(fixedUpdaters[i + kUpdateAhead]);
        Component* c = fixedUpdaters[i];
        if (c && c->enabledState && c->started && !c->destroyed) c->FixedUpdate();
    }
}

void Scene::RunStart() {
    // Start may create objects whose components must also start before their first
    // Update, so keep going until the list is empty.
    while (!pendingStart.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStart);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c || c->started || !c->enabledState || c->destroyed) continue;
            c->started = true;
            c->Start();
        }
    }
}

void Scene::RunUpdate() {
    std::size_t n = updaters.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kUpdateAhead < n) PrefetchComponent(updaters[i + kUpdateAhead]);
        Component* c = updaters[i];
        if (c && c->enabledState && c->started && !c->destroyed) c->Update();
    }
}

void Scene::RequestDestroy(GameObject& object) {
    if (object.destroyRequested) return;
    object.destroyRequested = true;
    MarkUiChanged();
    destroyObjects.emplace_back(&object);
    // Mark the subtree so queries can tell at once that these objects are leaving.
    std::vector<Transform*> stack{&object.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->GetGameObject();
        go.destroyRequested = true;
        for (auto& c : go.components) c->destroyRequested = true;
        for (Transform* child : t->Children()) stack.push_back(child);
    }
}

void Scene::RequestDestroy(Component& component) {
    if (component.destroyRequested) return;
    if (KindCast<Transform>(&component)) return;  // a transform dies with its object
    component.destroyRequested = true;
    MarkUiChanged();
    destroyComponents.emplace_back(&component);
}

// ---- the teardown of one component, in the order it happens: disable, destroy, unlist ----

void Scene::DisableForTeardown(Component& c) {
    if (!c.enabledState) return;
    c.enabledState = false;
    c.OnDisable();
}

void Scene::RunDestroyHooks(Component& c) {
    if (c.destroyed) return;
    c.destroyed = true;
    if (c.awoken) c.OnDestroy();
    c.CancelInvoke();
    c.StopAllCoroutines();
}

void Scene::Unlist(Component& c) {
    if (c.updateSlot >= 0) updaters[static_cast<std::size_t>(c.updateSlot)] = nullptr;
    if (c.fixedSlot >= 0) fixedUpdaters[static_cast<std::size_t>(c.fixedSlot)] = nullptr;
    deadSlots += (c.updateSlot >= 0) + (c.fixedSlot >= 0);
    c.updateSlot = c.fixedSlot = -1;
}

void Scene::DestroyNow(GameObject& root) {
    // Children first (post-order), so a parent's OnDestroy still sees a consistent self.
    std::vector<GameObject*> order;
    std::vector<std::pair<GameObject*, bool>> stack{{&root, false}};
    while (!stack.empty()) {
        auto [go, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            order.push_back(go);
            continue;
        }
        stack.push_back({go, true});
        auto& kids = go->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({&(*it)->GetGameObject(), false});
    }
    std::vector<Handle<GameObject>> handles(order.begin(), order.end());
    for (auto& h : handles) {
        GameObject* go = h.Get();
        if (!go) continue;
        go->destroyRequested = true;
        // By index: a hook may add components to its own object.
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            c->destroyRequested = true;
            DisableForTeardown(*c);
        }
    }
    for (auto& h : handles) {
        GameObject* go = h.Get();
        if (!go) continue;
        for (std::size_t i = 0; i < go->components.size(); ++i)
            RunDestroyHooks(*go->components[i]);
    }
    // Children that the hooks above created under a dying object die with it too, or they
    // would be left pointing at a freed parent.
    for (auto& h : handles) {
        GameObject* go = h.Get();
        if (!go) continue;
        std::vector<Handle<GameObject>> late;
        for (Transform* child : go->GetTransform().Children())
            if (!child->destroyed) late.emplace_back(&child->GetGameObject());
        for (auto& l : late)
            if (GameObject* g = l.Get()) DestroyNow(*g);
    }
    Transform& rootT = root.GetTransform();
    rootT.DetachFromParent();
    for (auto& h : handles) {
        GameObject* go = h.Get();
        if (!go) continue;
        for (auto& c : go->components) Unlist(*c);
        go->GetTransform().children.clear();
        go->GetTransform().parent = nullptr;
        std::size_t idx = go->sceneIndex;
        objects[idx].reset();
        --liveObjects;
        ++deadSlots;
    }
}

void Scene::FlushDestroy() {
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(destroyComponents);
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            GameObject& go = c->GetGameObject();
            DisableForTeardown(*c);
            RunDestroyHooks(*c);
            Unlist(*c);
            auto& list = go.components;
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                list.end());
        }
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyObjects);
        for (auto& h : objs) {
            GameObject* go = h.Get();
            if (go) DestroyNow(*go);
        }
    }
    // The walks skip empty slots, so closing them can wait until they are worth the copy:
    // a busy dish loses a few units every frame and would otherwise compact every frame.
    const std::size_t slots = objects.size() + updaters.size() + fixedUpdaters.size();
    if (deadSlots > 0 && deadSlots * 8 >= slots) Compact();
}

void Scene::DestroyAll() {
    // OnDisable and OnDestroy may create objects in the scene that is going away; they get
    // their hooks too. A few rounds settle any sane teardown; what is left after that (a
    // hook that keeps creating objects) is freed without hooks.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && liveObjects > 0; ++round) {
        std::vector<GameObject*> roots;
        for (auto& o : objects)
            if (o && !o->GetTransform().Parent()) roots.push_back(o.get());
        for (GameObject* root : roots) RequestDestroy(*root);
        FlushDestroy();
    }
    if (liveObjects > 0)
        Log::Debug("Scene " + name + ": objects kept being created while unloading");
    objects.clear();
    updaters.clear();
    fixedUpdaters.clear();
    pendingStart.clear();
    pendingBuild.clear();
}

void Scene::Compact() {
    deadSlots = 0;
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects.size(); ++r) {
        if (!objects[r]) continue;
        if (w != r) objects[w] = std::move(objects[r]);
        objects[w]->sceneIndex = w;
        ++w;
    }
    objects.resize(w);
    auto compactList = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*slot = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    compactList(updaters, &Component::updateSlot);
    compactList(fixedUpdaters, &Component::fixedSlot);
}

}  // namespace petri::engine
