/*
 * Lends the camera its material while enabled and, on disabling, takes back only that one, so a
 * pass set by another owner meanwhile stays.
 */
#include "sandbox/FishEyeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace petri::sandbox {

void FishEyeEffect::OnEnable() {
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>()) camera->postEffect = mat;
}

void FishEyeEffect::OnDisable() {
    auto* camera = GetGameObject().GetComponent<engine::Camera>();
    if (camera && camera->postEffect == mat) camera->postEffect = nullptr;
}

}  // namespace petri::sandbox
