/*
 * Keeps a body's motion and settings in the component and passes changes on while the body is
 * simulated. Enabling hands it to PhysicsWorld and disabling takes it back; the setters reach for
 * Bullet or the world only while inWorld is set. Velocities go straight to the Bullet body,
 * whereas mass, gravity and kinematic changes go through PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace petri::engine {
namespace {
// One sum tests all three components: a NaN or infinity survives the addition, and infinity plus
// minus infinity gives NaN, which fails too.
bool Finite(const Vec3& v) { return std::isfinite(v.x + v.y + v.z); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Find, not Get, because the world may already be gone and Get asserts that it exists.
    if (inWorld)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(*this, false);
}

// While the body is simulated Bullet holds the truth about its motion; otherwise (and for
// kinematic bodies, which only follow their transform) the values kept here do.
Vec3 Rigidbody::GetVelocity() const {
    if (inWorld && !isKinematic) {
        const btVector3& v = body->getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return velocity;
}

void Rigidbody::SetVelocity(const Vec3& value) {
    if (!Finite(value)) {
        Log::Debug("Rigidbody.SetVelocity: velocity must be finite");
        return;
    }
    // Stored even while Bullet has the body, since a kinematic body's getter reads this field.
    velocity = value;
    if (inWorld && !isKinematic) body->setLinearVelocity(btVector3(value.x, value.y, value.z));
}

Vec3 Rigidbody::GetAngularVelocity() const {
    if (inWorld && !isKinematic) {
        const btVector3& v = body->getAngularVelocity();
        return {v.x(), v.y(), v.z()};
    }
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
    if (!Finite(value)) {
        Log::Debug("Rigidbody.SetAngularVelocity: angular velocity must be finite");
        return;
    }
    angularVelocity = value;
    if (inWorld && !isKinematic) body->setAngularVelocity(btVector3(value.x, value.y, value.z));
}

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0) {
        Log::Debug("Rigidbody.SetMass: mass must be positive and finite");
        return;
    }
    mass = value;
    if (inWorld) PhysicsWorld::Get().ApplyMass(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (inWorld) PhysicsWorld::Get().ApplyGravitySwitch(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    // Must run before the flag flips: the getters read Bullet only while isKinematic is false, and
    // afterwards would return the older stored values.
    if (inWorld && !isKinematic) {
        // Keep the motion it had, should it become dynamic again.
        velocity = GetVelocity();
        angularVelocity = GetAngularVelocity();
    }
    isKinematic = value;
    pendingForce = Vec3(0.0f);
    if (inWorld) PhysicsWorld::Get().BodyChanged(*this);
}

void Rigidbody::AddForce(const Vec3& force) {
    if (!Finite(force)) {
        Log::Debug("Rigidbody.AddForce: force must be finite");
        return;
    }
    if (isKinematic) return;
    // Does not depend on inWorld, so forces also add up while the body is out of the world.
    pendingForce += force;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

}  // namespace petri::engine
