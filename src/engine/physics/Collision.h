#pragma once
// What a contact-begin callback learns about the body it touched.

#include "engine/core/Math.h"

namespace petri::engine {

class Collider;
class GameObject;
class Rigidbody;

/// Passed to Component::OnCollisionEnter. Every pointer lives for the callback only: keep
/// a Handle if the object is needed later.
struct Collision {
    /// The collider this object touched.
    Collider* collider = nullptr;
    /// The object that owns `collider`.
    GameObject* gameObject = nullptr;
    /// The body that drives `collider`, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// A world-space point between the two surfaces.
    Vec3 point{0.0f};
    /// Unit world-space normal pointing from the other body towards this one.
    Vec3 normal{0.0f};
    /// Velocity of the other body relative to this one (other − this) as they met, that
    /// is as the step began, in units per second.
    Vec3 relativeVelocity{0.0f};
};

}  // namespace petri::engine
