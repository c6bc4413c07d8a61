/*
 * Runs a one-shot burst through the object's enable and disable cycle. Enabling starts a fade and
 * a scale tween, the end of the scale tween deactivates the object, and disabling resets it and
 * queues it for reuse. Awake has to save the colour before the first fade, because every reset
 * restores it.
 */
#include "simulation/ShowEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/MicroPool.h"

namespace petri {

namespace {
constexpr float kBurstSeconds = 0.4f;
constexpr float kIdleScale = 0.5f;
}  // namespace

engine::Material* ShowEffect::FindMaterial() const {
    auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    return renderer ? renderer->GetMaterial() : nullptr;
}

void ShowEffect::Awake() {
    if (engine::Material* m = FindMaterial()) color = m->GetColor();
}

void ShowEffect::OnEnable() {
    engine::Transform& t = GetTransform();
    if (engine::Material* m = FindMaterial())
        engine::Tweens::Fade(*m, 0.0f, kBurstSeconds).SetEase(engine::Ease::OutExpo);
    // The callback holds a handle and tests it, as the object may be gone when the tween ends.
    engine::Handle<engine::GameObject> self(&GetGameObject());
    // The target is relative: a reused burst grows from 0.5 to 1.0. Without the reset in
    // OnDisable, each reuse would start at double the size.
    engine::Tweens::Scale(t, t.LocalScale() * 2.0f, kBurstSeconds)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([self] {
            if (self) self->SetActive(false);
        });
}

void ShowEffect::OnDisable() {
    engine::Transform& t = GetTransform();
    // A burst switched off early (its scene closing) must not finish later.
    engine::Tweens::Kill(t);
    if (engine::Material* m = FindMaterial()) {
        // The fade stops before the colour is restored, or it could go on changing it.
        engine::Tweens::Kill(static_cast<const engine::IColorTarget&>(*m));
        m->SetColor(color);
    }
    t.SetLocalScale(engine::Vec3(kIdleScale));
    // An object being destroyed must not enter a queue that would hand it out again.
    if (GetGameObject().IsBeingDestroyed()) return;
    MicroPool* pool = MicroPool::Instance;
    if (!pool) return;
    switch (effectIndex) {
        case 0:
            pool->AddEffectAttack(&GetGameObject());
            break;
        case 1:
            pool->AddEffectDie(&GetGameObject());
            break;
        case 2:
            pool->AddEffectEngulf(&GetGameObject());
            break;
        default:
            break;  // an unknown index belongs to no queue
    }
}

}  // namespace petri
