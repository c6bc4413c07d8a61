#include "sandbox/Cam.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace petri::sandbox {

namespace {
// Degrees of turn per pixel of swipe.
constexpr float kTurnPerPixel = 0.5f;
}  // namespace

void Cam::FixedUpdate() {
    // The view follows the finger only while it is down: a swipe whose last report came
    // between two physics steps would otherwise leave the view spinning on its own.
    yspeed = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition.x : 0.0f;
    // Growing the yaw by d is turning by d about the parent's vertical axis.
    engine::Transform& t = GetTransform();
    const float turn = glm::radians(yspeed * kTurnPerPixel);
    t.SetLocalRotation(glm::angleAxis(turn, engine::Vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
}

}  // namespace petri::sandbox
