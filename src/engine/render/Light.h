#pragma once
// A directional light: parallel rays along its object's forward (+Z) axis.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

/// A light component. Only directional lights exist: every lit surface receives
/// colour × intensity × max(0, dot(normal, -Direction())). The backend uses up to four
/// enabled lights, the brightest first.
class Light : public Component {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::White();
    /// Brightness factor; 1 is normal, 0 is off.
    float intensity = 1.0f;

    /// The world direction the light travels in (its object's forward axis).
    Vec3 Direction() const;

    /// Every enabled light on an active object, in the order they were enabled.
    static const std::vector<Light*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace petri::engine
