#pragma once
// Scene-wide lighting values.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace petri::engine {

/// The current scene's render values (its SceneLighting). Scene builders set them; a newly
/// loaded scene starts from the defaults. Each call needs a live engine.
class RenderSettings {
public:
    /// Light that reaches every lit surface from all sides (added to the directional light).
    static Color AmbientLight() { return Values().ambientLight; }
    static void SetAmbientLight(const Color& color) { Values().ambientLight = color; }
    /// Factor on the ambient colour (default 1).
    static float AmbientIntensity() { return Values().ambientIntensity; }
    static void SetAmbientIntensity(float value) {
        Values().ambientIntensity = value < 0 ? 0 : value;
    }
    /// Ambient colour times intensity, as the shader uses it.
    static Color EffectiveAmbient() {
        const SceneLighting& v = Values();
        return {v.ambientLight.r * v.ambientIntensity, v.ambientLight.g * v.ambientIntensity,
                v.ambientLight.b * v.ambientIntensity, 1.0f};
    }
    /// Back to the defaults (a dim grey-blue ambient).
    static void Reset() { Values() = SceneLighting{}; }

private:
    static SceneLighting& Values() { return Engine::Get().CurrentScene().Lighting(); }
};

}  // namespace petri::engine
