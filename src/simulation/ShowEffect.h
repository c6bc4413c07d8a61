#pragma once
// Plays one burst: the object fades out while it doubles in size, then switches itself
// off and goes back to its pool with its first colour and a scale of 0.5.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {
class Material;
}

namespace petri {

class ShowEffect : public engine::Component {
public:
    /// Colour of the object's material when it first became active.
    engine::Color color;
    /// Which queue the finished burst returns to: 0 attack, 1 death, 2 engulf.
    int effectIndex = 0;

    /// Burst objects are built inactive, so this runs on the first activation.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Material* FindMaterial() const;
};

}  // namespace petri
