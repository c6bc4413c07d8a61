#pragma once
// Game-facing entry points of the physics world: queries, gravity and the layer rule.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace petri::engine {

class Collider;

/// Static facade over the PhysicsWorld of the running engine. Queries see the world as
/// of the last physics step plus every collider added or changed since; call them from
/// the main thread, any time after the engine exists.
class Physics {
public:
    /// Every layer.
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider hit by a ray from `origin` along `direction` (need not be
    /// unit length) within `maxDistance` (infinity: unlimited) on the layers in
    /// `layerMask` (bit n = layer n). Triggers are hit unless `hitTriggers` is false.
    /// Colliders that contain the origin are not hit. Empty when nothing is hit.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers,
                                             bool hitTriggers = true);
    /// Every collider on the layers in `layerMask` that touches or lies inside the sphere,
    /// triggers included, in creation order of the colliders. The pointers are valid for
    /// the current frame.
    static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                                std::uint32_t layerMask = kAllLayers);

    /// Global gravity in units per second squared (default 0, -9.81, 0). May be set every
    /// physics step; it acts from the next step on.
    static void SetGravity(const Vec3& gravity);
    static Vec3 GetGravity();

    /// Stops (or restores) contacts and trigger events between layers a and b (0..31).
    /// Every pair of layers collides until told otherwise. Queries are not affected.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace petri::engine
