/*
 * Plays short marks from a fixed pool used in rotation. Show starts the mark at `next`, and Update
 * ages each running one, widens and fades it, then switches it off when its lifetime is over.
 * `slots` runs parallel to `marks` and is sized by the first Show, so Update has nothing to do
 * before that.
 */
#include "simulation/EventMarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace petri {

namespace {

// A mark lies flat in the camera's view: its ring's axis along the line of sight.
const engine::Quat kFacing = glm::angleAxis(glm::half_pi<float>(), engine::Vec3(1.0f, 0.0f, 0.0f));

engine::Material* MaterialOf(engine::GameObject& go) {
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->GetMaterial() : nullptr;
}

}  // namespace

void EventMarks::Show(MarkKind kind, const engine::Vec3& position, float size) {
    if (marks.empty() || kind >= MarkKind::Count) return;
    if (slots.size() != marks.size()) slots.assign(marks.size(), MarkSlot{});
    const std::size_t i = next;
    // The turn passes on even if this mark's object is gone, so the next call tries another one.
    next = (next + 1) % marks.size();
    engine::GameObject* go = marks[i].Get();
    if (!go) return;
    slots[i] = MarkSlot{0.0f, size, kind};
    engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(position);
    t.SetRotation(kFacing);
    t.SetLocalScale(engine::Vec3(size));
    // This also restores the alpha that an earlier fade lowered.
    if (engine::Material* m = MaterialOf(*go)) m->SetColor(colors[static_cast<std::size_t>(kind)]);
    go->SetActive(true);
}

void EventMarks::Update() {
    const float dt = engine::Time::DeltaTime();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        MarkSlot& s = slots[i];
        if (s.age < 0.0f) continue;
        engine::GameObject* go = marks[i].Get();
        s.age += dt;
        if (!go || s.age >= lifetime) {
            s.age = -1.0f;
            if (go) go->SetActive(false);
            continue;
        }
        // It widens and fades out over its life.
        const float f = s.age / lifetime;
        // With the default lifetime 0.45 and growth 0.8, an age of 0.225 gives f = 0.5: 1.4 times
        // the size at half the alpha.
        go->GetTransform().SetLocalScale(engine::Vec3(s.size * (1.0f + growth * f)));
        if (engine::Material* m = MaterialOf(*go)) {
            const engine::Color c = colors[static_cast<std::size_t>(s.kind)];
            m->SetColor(c.WithAlpha(c.a * (1.0f - f)));
        }
    }
}

std::size_t EventMarks::Showing() const {
    std::size_t n = 0;
    for (const MarkSlot& s : slots) n += s.age >= 0.0f ? 1 : 0;
    return n;
}

}  // namespace petri
