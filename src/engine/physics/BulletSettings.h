#pragma once
// The settings the dish's Bullet world runs with, in one place, so that anything that
// builds a Bullet world to compare with it (the benchmark's twin) runs with the same.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

class btCollisionDispatcher;
class btDbvtBroadphase;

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

}  // namespace petri::engine
