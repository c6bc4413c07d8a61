#include "engine/core/Ease.h"

#include <cmath>

namespace petri::engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// How far InFlash dips at the middle of each blink (0: no blink, 1: back to black).
constexpr float kFlashDepth = 0.5f;
// Blinks during an InFlash tween.
constexpr float kFlashCount = 2.0f;

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InFlash: {
            // |sin| is 0 at both ends, so the curve still lands exactly on 0 and 1.
            float blink = std::fabs(std::sin(kPi * kFlashCount * t));
            return t * t * (1.0f - kFlashDepth * blink);
        }
    }
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Default:
            return "Default";
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InFlash:
            return "InFlash";
    }
    return "Unknown";
}

}  // namespace petri::engine
