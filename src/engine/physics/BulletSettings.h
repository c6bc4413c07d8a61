#pragma once
// The settings the dish's Bullet world runs with, in one place, so that anything that
// builds a Bullet world to compare with it (the benchmark's twin) runs with the same.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

class btCollisionDispatcher;
struct btDbvtBroadphase;

namespace petri::engine {

/// The broadphase finds new pairs in one pass over both trees each step instead of
/// testing every moved box against the other tree as it moves: the dish's bodies are
/// near-equal spheres that nearly all move every step, where the single pass is cheaper.
void ConfigureBroadphase(btDbvtBroadphase& broadphase);

/// Solves a sphere against a box (the dish's floor, lid and walls) in closed form rather
/// than by the general convex algorithm (GJK and EPA). The dispatcher keeps pointers to
/// this object's functions: it must outlive the dispatcher it is registered with.
class SphereBoxContacts {
public:
    SphereBoxContacts() { boxSphere.m_swapped = true; }
    void RegisterWith(btCollisionDispatcher& dispatcher);

private:
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
};

/// A discrete dynamics world that skips the predictive-contact pass while no body asks
/// for continuous collision (a motion threshold): Bullet's pass would integrate every
/// body's motion once more each step only to find that none qualifies. The step is
/// otherwise Bullet's own, bit for bit: every body's hit fraction is reset as the pass
/// does, and a body with a threshold makes the world run Bullet's pass in full.
class DiscreteWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace petri::engine
