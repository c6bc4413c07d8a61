#pragma once
// The settings the dish's Bullet world runs with, in one place, so that anything that
// builds a Bullet world to compare with it (the benchmark's twin) runs with the same.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>

#include "engine/physics/BroadphaseKind.h"

class btCollisionDispatcher;
class btBroadphaseInterface;
class btOverlappingPairCache;
struct btDbvtBroadphase;

namespace petri::engine {

/// A broadphase of `kind` over `pairs` (not owned), set up as the dish's world runs it.
std::unique_ptr<btBroadphaseInterface> MakeBroadphase(BroadphaseKind kind,
                                                      btOverlappingPairCache* pairs);

/// A fresh proxy id from `broadphase` (made by MakeBroadphase), for something the world
/// tests itself, so that it sorts among the proxies as if it were one.
int TakeProxyId(btBroadphaseInterface& broadphase);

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

/// A discrete dynamics world that leaves out two pieces of Bullet's step that change
/// nothing for the bodies the engine makes, and is otherwise Bullet's step bit for bit:
///  - the predictive-contact pass while no body asks for continuous collision (a motion
///    threshold): it integrates every body's motion once more each step only to find that
///    none qualifies; every body's hit fraction is still reset as the pass does, and a
///    body with a threshold makes the world run the pass in full;
///  - damping of a body whose damping is zero: Bullet scales its speeds by (1 - 0) to the
///    power of the step, two calls of pow a body a step that multiply by exactly one.
///    (Bullet's "additional damping", a construction option, is not looked at: the
///    engine's bodies never turn it on.)
class DiscreteWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace petri::engine
