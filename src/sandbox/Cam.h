#pragma once
// Turns the view about the vertical axis with a horizontal swipe. Sits on the pivot the
// camera hangs from, at the dish's centre.

#include "engine/core/Component.h"

namespace petri::sandbox {

class Cam : public engine::Component {
public:
    /// Horizontal movement (pixels) of the first touch in the last step it was down; the
    /// view keeps turning at this rate until a touch changes it.
    float yspeed = 0.0f;
    void FixedUpdate() override;
};

}  // namespace petri::sandbox
