// The view of one body model: tint, animation and the slow turn of preview models.

#include "organism/UnitItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace petri {

void UnitItem::FixedUpdate() {
    if (!rotate || rotateSpeed == 0) return;
    engine::Transform& transform = GetTransform();
    // The rate is scaled by the physics step: at 90 degrees per second and a 0.02 s step, each
    // call turns the model 1.8 degrees.
    const float degrees = static_cast<float>(rotateSpeed) * engine::Time::FixedDeltaTime();
    // The turn is multiplied on the right, so it goes about the model's own up axis even when the
    // model is tilted.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)));
}

void UnitItem::SetUnitColor(engine::Color col) {
    for (const auto& part : modelList) {
        engine::GameObject* object = part.Get();
        if (!object) continue;
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        // Tint this model's own materials, never ones it shares with another model.
        renderer->MakeMaterialsUnique();
        for (const auto& material : renderer->Materials()) {
            if (!material) continue;
            // The tint overwrites alpha too: after a colour with alpha 0.5 or less, the part
            // counts as glass and later calls leave it alone.
            if (material->GetColor().a > kGlassAlpha) material->SetColor(col);
        }
    }
}

void UnitItem::SetAnimtionSpeed(float speed) {
    if (!animated) return;
    if (engine::Animator* a = animator.Get()) a->speed = speed;
}

void UnitItem::SetAnimationActive(bool val) {
    if (!animated) return;
    if (engine::Animator* a = animator.Get()) a->SetEnabled(val);
}

// Stopping the turn keeps the angle reached, because only FixedUpdate moves it.
void UnitItem::SetBehaivor(bool rot, bool playAnim) {
    rotate = rot;
    SetAnimationActive(playAnim);
}

}  // namespace petri
