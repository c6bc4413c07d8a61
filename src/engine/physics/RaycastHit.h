#pragma once
// The nearest hit of a ray cast into the physics world.

#include "engine/core/Math.h"

namespace petri::engine {

class Collider;
class GameObject;
class Rigidbody;

/// Result of Physics::Raycast. The pointers are valid until the end of the frame at most;
/// keep a Handle to hold on to the object.
struct RaycastHit {
    /// World-space point where the ray meets the collider's surface.
    Vec3 point{0.0f};
    /// Unit surface normal at `point`.
    Vec3 normal{0.0f};
    /// Distance from the ray's origin to `point`.
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    /// The body driving the collider, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

}  // namespace petri::engine
