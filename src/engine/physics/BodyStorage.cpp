/*
 * Constructs a Bullet rigid body inside a component's own bytes and destroys it with the
 * component. Emplace sets `made` only after construction, and the destructor reads it to know
 * whether a body exists.
 */
#include "engine/physics/BodyStorage.h"

#include <btBulletDynamicsCommon.h>

#include <new>

#include "engine/core/Assert.h"

namespace petri::engine {

static_assert(sizeof(btRigidBody) <= BodyStorage::kBytes,
              "BodyStorage is too small for btRigidBody");
static_assert(alignof(btRigidBody) <= 16, "BodyStorage aligns to 16 bytes");

BodyStorage::~BodyStorage() {
    // Placement new has no matching delete here, so the destructor is called by hand.
    if (made) get()->~btRigidBody();
}

btRigidBody& BodyStorage::Emplace(float mass, btCollisionShape* shape) {
    PETRI_ASSERT(!made, "a body is built once");
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape);
    auto* body = new (bytes) btRigidBody(info);
    made = true;
    return *body;
}

}  // namespace petri::engine
