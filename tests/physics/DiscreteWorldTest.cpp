// The world that leaves out Bullet's predictive-contact pass and zero damping must step
// exactly as Bullet's own world does, whether or not a body asks for continuous collision
// or damping.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletSettings.h"

namespace petri::engine::test {
namespace {

constexpr btScalar kStep = btScalar(1) / 50;

// A small box of balls falling onto a floor and into each other, built the same way
// for either kind of world.
template <class World>
struct Pile {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereShape ball{0.5f};
    btBoxShape slab{btVector3(20, 0.5f, 20)};
    btBoxShape pane{btVector3(5, 5, 0.02f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody& Add(btCollisionShape& shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    explicit Pile(bool withBalls) {
        world.setGravity(btVector3(0, -9.8f, 0));
        Add(slab, 0, btVector3(0, -0.5f, 0));
        if (!withBalls) return;
        for (int i = 0; i < 27; ++i) {
            btRigidBody& b = Add(ball, 1, btVector3(btScalar(i % 3) * 0.9f, 1.0f + btScalar(i / 9),
                                                    btScalar((i / 3) % 3) * 0.9f));
            b.setLinearVelocity(btVector3(btScalar(i % 5) - 2, 0, btScalar(i % 7) - 3));
            b.setAngularVelocity(btVector3(0, btScalar(i % 4), 1));
        }
    }
};

// Every body's pose, speed and hit fraction after each step, in both worlds, bit for bit.
template <class A, class B>
void ExpectSameSteps(Pile<A>& bullet, Pile<B>& ours, int steps) {
    for (int step = 0; step < steps; ++step) {
        bullet.world.stepSimulation(kStep, 0, kStep);
        ours.world.stepSimulation(kStep, 0, kStep);
        for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btRigidBody& a = *bullet.bodies[i];
            const btRigidBody& b = *ours.bodies[i];
            ASSERT_EQ(std::memcmp(&a.getWorldTransform(), &b.getWorldTransform(),
                                  sizeof(btTransform)),
                      0)
                << "body " << i << " at step " << step;
            ASSERT_EQ(std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(),
                                  sizeof(btVector3)),
                      0)
                << "body " << i << " at step " << step;
            ASSERT_EQ(a.getHitFraction(), b.getHitFraction());
        }
    }
}

// A fast ball with a motion threshold meets the floor through Bullet's predictive
// contacts: the same world without the pass would solve that step differently.
void ThrowFastBall(btRigidBody& b) {
    b.getWorldTransform().setOrigin(btVector3(3, 6, 3));
    b.setLinearVelocity(btVector3(0, -150, 0));
    b.setCcdMotionThreshold(0.1f);
    b.setCcdSweptSphereRadius(0.4f);
}

// Some balls slowed by damping, which must still apply.
void Damp(std::vector<std::unique_ptr<btRigidBody>>& bodies) {
    for (std::size_t i = 1; i < bodies.size(); i += 3) bodies[i]->setDamping(0.3f, 0.6f);
}

TEST(DiscreteWorld, StepsBitForBitAsBulletsOwnWorld) {
    struct Case {
        const char* name;
        void (*change)(std::vector<std::unique_ptr<btRigidBody>>&);
    } cases[] = {
        {"plain bodies", [](std::vector<std::unique_ptr<btRigidBody>>&) {}},
        {"a body with a motion threshold", [](auto& bodies) { ThrowFastBall(*bodies.back()); }},
        {"damped bodies", &Damp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pile<btDiscreteDynamicsWorld> bullet(true);
        Pile<DiscreteWorld> ours(true);
        c.change(bullet.bodies);
        c.change(ours.bodies);
        ExpectSameSteps(bullet, ours, 200);
    }
}

// The fast ball must not fall through the floor in the world that skips the pass.
TEST(DiscreteWorld, AFastBodyWithAMotionThresholdStaysAboveTheFloor) {
    Pile<DiscreteWorld> pile(true);
    btRigidBody& fast = *pile.bodies.back();
    ThrowFastBall(fast);
    for (int step = 0; step < 20; ++step) pile.world.stepSimulation(kStep, 0, kStep);
    EXPECT_GT(fast.getWorldTransform().getOrigin().y(), 0.0f);
}

}  // namespace
}  // namespace petri::engine::test
