/*
 * Runs two tweens of equal length and ties the object's destruction to the end of the scale tween,
 * so the flash still goes away where no mesh renderer or material was found to fade.
 */
#include "sandbox/Copulation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace petri::sandbox {

void Copulation::Start() {
    engine::Transform& t = GetTransform();
    if (auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>())
        if (engine::Material* material = renderer->GetMaterial())
            engine::Tweens::Fade(*material, 0.0f, kDuration).SetEase(engine::Ease::OutExpo);
    // The callback runs later, so it keeps a handle it can test instead of a reference that may
    // dangle.
    engine::Handle<engine::GameObject> self(&GetGameObject());
    engine::Tweens::Scale(t, t.LocalScale() * 2.0f, kDuration)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([self] {
            if (self) engine::Destroy(self.Get());
        });
}

}  // namespace petri::sandbox
