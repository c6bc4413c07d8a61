#pragma once
// Turns the view about the vertical axis with a horizontal swipe. Sits on the pivot the
// camera hangs from, at the dish's centre.

#include "engine/core/Component.h"

namespace petri::sandbox {

class Cam : public engine::Component {
public:
    /// Horizontal movement (pixels) of the first touch this frame; 0 while no touch is down.
    float yspeed = 0.0f;
    void FixedUpdate() override;
};

}  // namespace petri::sandbox
