#pragma once
// Starts the cell's "Swim" animation at a random phase and rate, so cells of one kind do
// not swim in step.

#include "engine/core/Component.h"

namespace petri::sandbox {

class AnimatorStart : public engine::Component {
public:
    static constexpr const char* kState = "Swim";
    void Start() override;
};

}  // namespace petri::sandbox
