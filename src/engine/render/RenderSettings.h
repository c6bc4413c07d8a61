#pragma once
// Scene-wide lighting values.

#include "engine/core/Math.h"

namespace petri::engine {

/// Global render values. Scene builders set them; they persist until changed or Reset.
class RenderSettings {
public:
    /// Light that reaches every lit surface from all sides (added to the directional light).
    static Color AmbientLight() { return ambientLight; }
    static void SetAmbientLight(const Color& color) { ambientLight = color; }
    /// Factor on the ambient colour (default 1).
    static float AmbientIntensity() { return ambientIntensity; }
    static void SetAmbientIntensity(float value) { ambientIntensity = value < 0 ? 0 : value; }
    /// Ambient colour times intensity, as the shader uses it.
    static Color EffectiveAmbient() {
        return {ambientLight.r * ambientIntensity, ambientLight.g * ambientIntensity,
                ambientLight.b * ambientIntensity, 1.0f};
    }
    /// Back to the defaults (a dim grey-blue ambient).
    static void Reset() {
        ambientLight = kDefaultAmbient;
        ambientIntensity = 1.0f;
    }

private:
    static constexpr Color kDefaultAmbient{0.21f, 0.23f, 0.26f, 1.0f};
    static inline Color ambientLight = kDefaultAmbient;
    static inline float ambientIntensity = 1.0f;
};

}  // namespace petri::engine
