#pragma once
// The demo's stirrer: turns its object about its own up axis at a steady rate, every
// physics step, so the kinematic blades under it push the culture the same way whether a
// window shows it or not (an animation would only turn what a camera sees).

#include "engine/core/Component.h"

namespace petri::sandbox {

class Stirrer : public engine::Component {
public:
    /// Seconds per full turn; 0 or less stands still.
    float period = 12.0f;

    void FixedUpdate() override;
};

}  // namespace petri::sandbox
