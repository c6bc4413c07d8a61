#include "sandbox/Cam.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace petri::sandbox {

namespace {
// Degrees of turn per pixel of swipe.
constexpr float kTurnPerPixel = 0.5f;
}  // namespace

void Cam::FixedUpdate() {
    if (engine::Input::TouchCount() > 0) yspeed = engine::Input::GetTouch(0).deltaPosition.x;
    // Growing the yaw by d is turning by d about the parent's vertical axis.
    engine::Transform& t = GetTransform();
    const float turn = glm::radians(yspeed * kTurnPerPixel);
    t.SetLocalRotation(glm::angleAxis(turn, engine::Vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
}

}  // namespace petri::sandbox
