#pragma once
// A body moved by the physics simulation.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyStorage.h"

namespace petri::engine {

class Collider;
class Transform;

/// Makes its object a simulated body. The first enabled Collider on the same object is the
/// body's shape (a body without one still moves but touches nothing). Dynamic bodies
/// never sleep; after each physics step their pose is written back to the object's
/// Transform in its parent's local frame. Kinematic bodies follow their Transform.
///
/// Every body starts on a cache line of its own, and what the world and the velocity
/// getters read for each body every step comes first (see the field order below).
class alignas(64) Rigidbody : public Component {
    PETRI_COMPONENT_KIND(Rigidbody, Component, kind::Rigidbody)
    Rigidbody();
    ~Rigidbody() override;

    /// Linear velocity in world units per second.
    Vec3 GetVelocity() const;
    void SetVelocity(const Vec3& value);
    /// Angular velocity in radians per second, world axes.
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vec3& value);
    /// Mass in kilograms (default 1). Values that are not positive and finite are refused.
    float GetMass() const { return mass; }
    void SetMass(float value);
    /// Whether the global gravity pulls this body (default true).
    bool GetUseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    /// A kinematic body is moved only by code (its Transform) and pushes dynamic bodies.
    bool GetIsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    /// Adds a continuous force (newtons, world axes) for the next physics step: the
    /// velocity changes by force / mass × step length. Forces added during a frame are
    /// summed and applied at the next step, then cleared. Ignored by kinematic bodies.
    void AddForce(const Vec3& force);
    /// The force waiting for the next step.
    const Vec3& GetPendingForce() const { return pendingForce; }
    /// Velocity as the last physics step began; for a kinematic body, the velocity of its
    /// movement during that step. Contacts measure their relative velocity from it.
    const Vec3& GetVelocityBeforeStep() const { return velocityBeforeStep; }

    /// True while the body is simulated (enabled on an active object).
    bool IsInWorld() const { return inWorld; }
    /// The collider that gives the body its shape, or null.
    Collider* GetShapeCollider() const { return shapeCollider; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // ---- read for every body every step: on the body's first cache line, with the
    // component's own fields ----
    bool isKinematic = false;
    bool inWorld = false;  // world state, owned by PhysicsWorld
    bool useGravity = true;
    int worldIndex = -1;  // world state
    std::uint64_t stampSeen = 0;  // world state
    // The object's transform (an object keeps its one transform for life), so the
    // step's passes reach it without going through the object.
    Transform* transform = nullptr;  // world state

    // ---- world state, owned by PhysicsWorld ----
    const Transform* parentSeen = nullptr;
    Vec3 velocityBeforeStep{0.0f};
    Vec3 pendingForce{0.0f};
    Collider* shapeCollider = nullptr;

    // ---- kept while the body is out of the world ----
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    float mass = 1.0f;

    // The Bullet body, built when the body first enters the world; last, so the fields
    // above stay on the component's first lines.
    BodyStorage body;
};

}  // namespace petri::engine
