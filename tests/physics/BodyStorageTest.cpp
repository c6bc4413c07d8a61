// The Bullet body is built inside the storage that holds it, with the mass and shape asked.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/physics/BodyStorage.h"

namespace petri::engine::test {
namespace {

TEST(BodyStorageTest, EmptyUntilBuiltThenHoldsTheBodyInPlace) {
    btSphereShape sphere(0.5f);
    auto storage = std::make_unique<BodyStorage>();
    EXPECT_FALSE(*storage);
    btRigidBody& body = storage->Emplace(2.0f, &sphere);
    EXPECT_TRUE(*storage);
    EXPECT_EQ(&body, storage->get());
    EXPECT_EQ(&*(*storage), &body);
    // In place: the body's bytes are the storage's own, so its address follows from it.
    const auto begin = reinterpret_cast<std::uintptr_t>(storage.get());
    const auto at = reinterpret_cast<std::uintptr_t>(&body);
    EXPECT_GE(at, begin);
    EXPECT_LE(at + sizeof(btRigidBody), begin + sizeof(BodyStorage));
    EXPECT_EQ(at % alignof(btRigidBody), 0u);
    EXPECT_FLOAT_EQ(body.getInvMass(), 0.5f);
    EXPECT_EQ(body.getCollisionShape(), &sphere);
    EXPECT_EQ(body.getMotionState(), nullptr);
}

TEST(BodyStorageTest, ABuiltBodyIsUsableInAWorldAndLeavesItCleanly) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -10, 0));
    btSphereShape sphere(0.5f);
    {
        BodyStorage storage;
        btRigidBody& body = storage.Emplace(1.0f, &sphere);
        world.addRigidBody(&body);
        for (int i = 0; i < 10; ++i) world.stepSimulation(0.02f, 0, 0.02f);
        EXPECT_NEAR(body.getLinearVelocity().y(), -2.0f, 1e-4f);
        world.removeRigidBody(&body);
    }
    EXPECT_EQ(world.getNumCollisionObjects(), 0);
}

}  // namespace
}  // namespace petri::engine::test
