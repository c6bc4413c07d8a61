/*
 * Bends one mesh point about its part's base in the XY plane: a positive amount shears it
 * sideways, a negative one rotates it.
 */
#include "engine/render/Beat.h"

#include <cmath>
#include <numbers>

namespace petri::engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// Kept step for step with the vertex programs' Beat (backend/BeatShader.h).
Vec3 Beat::Displace(const Vec3& p, float s, float phase, float amount, float offset) {
    if (amount == 0.0f) return p;
    float u = phase - offset;
    // Wraps into 0..1 even when the offset exceeds the phase: 0.1 - 0.3 = -0.2 becomes 0.8.
    u -= std::floor(u);
    if (amount > 0.0f) {
        const float wave = std::sin(2.0f * kPi * (u - kWaves * s));
        return {p.x + amount * p.y * wave, p.y, p.z};
    }
    const float swing = -amount;
    float angle = 0.0f;
    float curl = 0.0f;
    if (u < kPowerShare) {
        angle = -swing * std::cos(kPi * u / kPowerShare);
    } else {
        // Recovery starts at +swing, where the power stroke ended, and returns to -swing; curl is
        // zero at both ends, so nothing jumps.
        const float r = (u - kPowerShare) / (1.0f - kPowerShare);
        angle = swing * std::cos(kPi * r);
        curl = kCurl * swing * std::sin(kPi * r);
    }
    const float a = angle + curl * s;
    const float c = std::cos(a);
    const float sn = std::sin(a);
    return {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
}

}  // namespace petri::engine
