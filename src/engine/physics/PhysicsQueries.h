#pragma once
// Ray and sphere queries against the Bullet world, filtered the way the game expects.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionWorld;

namespace petri::engine {

class Collider;

/// The query half of PhysicsWorld. Only colliders that are in the world, have a size and
/// belong to objects not being destroyed are found. Game code calls Physics instead.
class PhysicsQueries {
public:
    /// Nearest hit within `maxDistance` (clamped to a long finite ray) on `layerMask`.
    static std::optional<RaycastHit> Raycast(btCollisionWorld& world, const Vec3& origin,
                                             const Vec3& direction, float maxDistance,
                                             std::uint32_t layerMask, bool hitTriggers);
    /// Every collider touching the sphere, in collider id order. `slack` is how far a body
    /// may have moved from its broadphase box since the boxes were last computed.
    static std::vector<Collider*> OverlapSphere(btBroadphaseInterface& broadphase, float slack,
                                                const Vec3& centre, float radius,
                                                std::uint32_t layerMask);
};

}  // namespace petri::engine
