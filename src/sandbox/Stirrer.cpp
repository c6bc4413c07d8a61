/*
 * Spreads a full turn over the period: 12 s with 0.02 s steps gives 0.6 degrees a step.
 */
#include "sandbox/Stirrer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace petri::sandbox {

void Stirrer::FixedUpdate() {
    if (period <= 0.0f) return;
    engine::Transform& t = GetTransform();
    t.Rotate(t.Up(), 360.0f * engine::Time::FixedDeltaTime() / period);
}

}  // namespace petri::sandbox
