#pragma once
// The short flash where two cells mated: it fades out while it doubles in size.

#include "engine/core/Component.h"

namespace petri::sandbox {

class Copulation : public engine::Component {
public:
    /// Seconds the fade and growth take.
    static constexpr float kDuration = 0.4f;
    void Start() override;
};

}  // namespace petri::sandbox
