/*
 * Sets up the parts of Bullet a physics world is built from: the broadphase, the sphere-box
 * contact algorithms, and a world whose step skips work its bodies don't need.
 */
#include "engine/physics/BulletSettings.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/GridBroadphase.h"

namespace petri::engine {

// Deferred, the tree looks for pairs once in the collide pass instead of at every box update.
void ConfigureBroadphase(btDbvtBroadphase& broadphase) { broadphase.m_deferedcollide = true; }

std::unique_ptr<btBroadphaseInterface> MakeBroadphase(BroadphaseKind kind,
                                                      btOverlappingPairCache* pairs) {
    if (kind == BroadphaseKind::Grid) return std::make_unique<GridBroadphase>(pairs);
    auto tree = std::make_unique<btDbvtBroadphase>(pairs);
    ConfigureBroadphase(*tree);
    return tree;
}

// Advances the tree's own id counter, so no later proxy gets the same id. Anything but a grid must
// be a btDbvtBroadphase, as the cast is unchecked.
int TakeProxyId(btBroadphaseInterface& broadphase) {
    if (auto* grid = dynamic_cast<GridBroadphase*>(&broadphase)) return grid->TakeProxyId();
    return ++static_cast<btDbvtBroadphase&>(broadphase).m_gid;
}

// Bullet looks algorithms up by ordered shape types, hence both orders. It keeps the pointers, so
// their targets must outlive its use of them.
void SphereBoxContacts::RegisterWith(btCollisionDispatcher& dispatcher) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

void DiscreteWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        // Speeds are left to the solver; only damping changes them here.
        if (body.getLinearDamping() != btScalar(0) || body.getAngularDamping() != btScalar(0))
            body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

// One body with a motion threshold sends the whole list through Bullet's version. Otherwise only
// its resets remain: old predictive contacts go, and hit fractions return to 1 so no motion stays
// cut short.
void DiscreteWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

}  // namespace petri::engine
