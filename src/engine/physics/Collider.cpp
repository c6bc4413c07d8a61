/*
 * Holds the settings shared by the collision shapes and tells the physics world when they change.
 * Enabling adds the collider to the world and disabling removes it; setters store their value in
 * either state but notify the world only while the collider is in it.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace petri::engine {
namespace {
std::uint32_t nextId = 1;
}  // namespace

Collider::Collider() : id(nextId++) {}

Collider::~Collider() {
    // Find is used because the world may already be gone, in which case there is nothing to leave.
    if (inWorld)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    // True marks a change of role, as in RoleChanged, after which existing pairs are forgotten;
    // the other setters pass false.
    if (inWorld) PhysicsWorld::Get().ColliderChanged(*this, true);
}

void Collider::SetFriction(float value) {
    if (!std::isfinite(value) || value < 0) {
        Log::Debug("Collider.SetFriction: friction must be finite and >= 0");
        return;
    }
    friction = value;
    if (inWorld) PhysicsWorld::Get().ColliderChanged(*this, false);
}

void Collider::SetBounciness(float value) {
    if (!std::isfinite(value) || value < 0 || value > 1) {
        Log::Debug("Collider.SetBounciness: bounciness must be within 0..1");
        return;
    }
    bounciness = value;
    if (inWorld) PhysicsWorld::Get().ColliderChanged(*this, false);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    if (body) return body;
    // While in the world the cached owner answers, null included; only outside it are the parents
    // searched.
    if (inWorld) return ownerBody;
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

void Collider::ShapeChanged() {
    // Set even outside the world, so the change is still recorded when the collider is added
    // later.
    shapeDirty = true;
    if (inWorld) PhysicsWorld::Get().ColliderChanged(*this, false);
}

void Collider::RoleChanged() {
    if (inWorld) PhysicsWorld::Get().ColliderChanged(*this, true);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

}  // namespace petri::engine
