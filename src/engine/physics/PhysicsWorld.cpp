#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"

namespace petri::engine {
namespace {

PhysicsWorld* current = nullptr;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

btTransform WorldPose(const Transform& t) {
    Quat q = t.Rotation();
    float len = glm::length(q);
    q = len > 1e-6f ? q / len : Quat(1, 0, 0, 0);
    return btTransform(ToBt(q), ToBt(t.Position()));
}

Vec3 AbsScale(const Transform& t) {
    const Vec3 s = glm::abs(t.LossyScale());
    // A non-finite scale cannot be collided with; treat it like a zero one.
    return std::isfinite(s.x + s.y + s.z) ? s : Vec3(0.0f);
}

// Bullet's broadphase tree breaks on NaN boxes, so nothing non-finite may reach it.
bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x() + o.y() + o.z() + q.x() + q.y() + q.z() + q.w());
}

constexpr std::uint8_t kStatic = PairFilter::kStatic;
constexpr std::uint8_t kKinematic = PairFilter::kKinematic;
constexpr std::uint8_t kDynamic = PairFilter::kDynamic;

template <class Fn>
void ForEachCollider(GameObject& go, Fn&& fn) {
    const auto& comps = go.Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(comps[i].get())) fn(*c);
}

// Nearest Rigidbody in the world on the object or above it.
Rigidbody* BodyAbove(const GameObject& go) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        const auto& comps = t->GetGameObject().Components();
        for (const auto& c : comps)
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->IsInWorld()) return rb;
    }
    return nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    assert(!current && "only one PhysicsWorld at a time");
    current = this;
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    pairCache = std::make_unique<PairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    // Static colliders are only re-boxed when code moves them (see PushPose).
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    emptyShape = std::make_unique<btEmptyShape>();
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered leaves quietly; the components outlive nothing here.
    tracker.Clear();
    for (Collider* c : colliders) {
        if (c->object && c->object == c->ownObject.get()) world->removeCollisionObject(c->object);
        c->object = nullptr;
        c->body = nullptr;
        c->inWorld = false;
        c->worldIndex = -1;
    }
    for (Rigidbody* rb : bodies) {
        if (rb->body && rb->body->getBroadphaseHandle()) world->removeRigidBody(rb->body.get());
        rb->shapeCollider = nullptr;
        rb->inWorld = false;
        rb->worldIndex = -1;
    }
    colliders.clear();
    bodies.clear();
    world.reset();
    if (current == this) current = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    if (!current)
        detail::AssertFailed("PhysicsWorld::Find()",
                             "no physics world: the engine's standard systems were not added",
                             __FILE__, __LINE__);
    return *current;
}

PhysicsWorld* PhysicsWorld::Find() { return current; }

// ---------------------------------------------------------------------------------------
// settings

void PhysicsWorld::SetGravity(const Vec3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Log::Debug("Physics.SetGravity: gravity must be finite");
        return;
    }
    if (value == gravity) return;
    gravity = value;
    world->setGravity(ToBt(gravity));  // also updates every body that uses gravity
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Debug("Physics.IgnoreLayerCollision: layers must be 0..31");
        return;
    }
    if (!filter->SetIgnore(a, b, ignore)) return;
    // Pairs already found must be looked at again under the new rule.
    std::vector<Handle<GameObject>> objects;
    for (Collider* c : colliders)
        if (c->layerSeen == a || c->layerSeen == b) objects.emplace_back(&c->GetGameObject());
    for (auto& h : objects)
        if (GameObject* go = h.Get()) Rebind(*go);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return filter->GetIgnore(a, b);
}

// ---------------------------------------------------------------------------------------
// membership

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.inWorld || c.IsBeingDestroyed() || c.GetGameObject().IsBeingDestroyed()) return;
    c.inWorld = true;
    c.worldIndex = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    c.shapeDirty = true;
    Rebind(c.GetGameObject());
}

void PhysicsWorld::RemoveCollider(Collider& c, bool rebind) {
    if (!c.inWorld) return;
    tracker.Forget(c);
    ++c.leaveCount;
    if (c.object && c.object == c.ownObject.get()) world->removeCollisionObject(c.object);
    c.object = nullptr;
    c.body = nullptr;
    c.ownerBody = nullptr;
    c.inWorld = false;
    const int i = c.worldIndex;
    colliders[i] = colliders.back();
    colliders[i]->worldIndex = i;
    colliders.pop_back();
    c.worldIndex = -1;
    if (rebind) {
        Rebind(c.GetGameObject());
        return;
    }
    for (Rigidbody* rb : bodies)
        if (rb->shapeCollider == &c) {
            // Its body must not keep the shape that is about to be freed.
            const bool inBullet = rb->body->getBroadphaseHandle() != nullptr;
            if (inBullet) world->removeRigidBody(rb->body.get());
            rb->body->setCollisionShape(emptyShape.get());
            rb->body->setUserPointer(nullptr);
            rb->shapeCollider = nullptr;
            if (inBullet) world->addRigidBody(rb->body.get());
        }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.inWorld || rb.IsBeingDestroyed() || rb.GetGameObject().IsBeingDestroyed()) return;
    if (!rb.body) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, emptyShape.get());
        rb.body = std::make_unique<btRigidBody>(info);
        rb.body->setLinearVelocity(ToBt(rb.velocity));
        rb.body->setAngularVelocity(ToBt(rb.angularVelocity));
    }
    rb.inWorld = true;
    rb.worldIndex = static_cast<int>(bodies.size());
    bodies.push_back(&rb);
    Rebind(rb.GetGameObject());
    RebindBelow(rb.GetGameObject());
}

void PhysicsWorld::RebindBelow(GameObject& go) {
    // Colliders further down now ride on (or no longer ride on) this body.
    std::vector<Handle<GameObject>> below;
    std::vector<Transform*> stack(go.GetTransform().Children().begin(),
                                  go.GetTransform().Children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        bool hasCollider = false;
        ForEachCollider(t->GetGameObject(), [&](Collider& c) { hasCollider |= c.inWorld; });
        if (hasCollider) below.emplace_back(&t->GetGameObject());
        stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    }
    for (auto& h : below)
        if (GameObject* g = h.Get()) Rebind(*g);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool rebind) {
    if (!rb.inWorld) return;
    btRigidBody& b = *rb.body;
    if (b.getBroadphaseHandle() && !b.isKinematicObject()) {
        rb.velocity = ToVec3(b.getLinearVelocity());
        rb.angularVelocity = ToVec3(b.getAngularVelocity());
    }
    if (b.getBroadphaseHandle()) world->removeRigidBody(&b);
    if (Collider* c = rb.shapeCollider) {
        c->body = nullptr;
        c->object = nullptr;
    }
    rb.shapeCollider = nullptr;
    rb.inWorld = false;
    const int i = rb.worldIndex;
    bodies[i] = bodies.back();
    bodies[i]->worldIndex = i;
    bodies.pop_back();
    rb.worldIndex = -1;
    if (rebind) {
        Rebind(rb.GetGameObject());
        RebindBelow(rb.GetGameObject());
        return;
    }
    for (Collider* c : colliders)
        if (c->ownerBody == &rb) c->ownerBody = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c, bool triggerChanged) {
    if (!c.inWorld) return;
    if (triggerChanged) tracker.Forget(c);
    c.shapeDirty = true;
    Rebind(c.GetGameObject());
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.inWorld) Rebind(rb.GetGameObject());
}

void PhysicsWorld::ApplyGravitySwitch(Rigidbody& rb) {
    if (!rb.inWorld) return;
    btRigidBody& b = *rb.body;
    if (rb.useGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(gravity));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyMass(Rigidbody& rb) {
    if (!rb.inWorld || rb.isKinematic) return;
    btRigidBody& b = *rb.body;
    btCollisionShape* shape = b.getCollisionShape();
    btVector3 inertia(0, 0, 0);
    if (shape && shape != emptyShape.get()) {
        shape->calculateLocalInertia(rb.mass, inertia);
    } else {
        // A body without a shape turns like a ball of diameter 1.
        inertia.setValue(0.1f * rb.mass, 0.1f * rb.mass, 0.1f * rb.mass);
    }
    b.setMassProps(rb.mass, inertia);
    b.updateInertiaTensor();
}

void PhysicsWorld::BuildShape(Collider& c, const Vec3& scale) {
    const bool wasEmpty = c.empty;
    std::unique_ptr<btCollisionShape> inner = c.BuildShape(scale);
    c.builtScale = scale;
    c.shapeDirty = false;
    c.shape.reset();
    c.innerShape.reset();
    if (!inner) {
        c.empty = true;
        if (!wasEmpty) tracker.Forget(c);  // shrinking to nothing is not an exit
        return;
    }
    c.empty = false;
    const Vec3 centre = c.GetCenter();
    if (centre == Vec3(0.0f)) {
        c.shape = std::move(inner);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    btTransform offset(btQuaternion::getIdentity(), ToBt(centre * scale));
    compound->addChildShape(offset, inner.get());
    c.innerShape = std::move(inner);
    c.shape = std::move(compound);
}

void PhysicsWorld::Rebind(GameObject& go) {
    Rigidbody* rb = nullptr;
    for (const auto& comp : go.Components())
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->inWorld) {
            rb = r;
            break;
        }

    // 1. Everything of this object leaves Bullet.
    if (rb && rb->body->getBroadphaseHandle()) {
        if (!rb->body->isKinematicObject()) {
            rb->velocity = ToVec3(rb->body->getLinearVelocity());
            rb->angularVelocity = ToVec3(rb->body->getAngularVelocity());
        }
        world->removeRigidBody(rb->body.get());
    }
    ForEachCollider(go, [&](Collider& c) {
        if (c.object && c.object == c.ownObject.get()) world->removeCollisionObject(c.object);
        c.object = nullptr;
        c.body = nullptr;
    });
    // An object on its way out stays out; its components leave the lists one by one.
    if (go.IsBeingDestroyed()) {
        if (rb && rb->shapeCollider && !rb->shapeCollider->inWorld) {
            rb->shapeCollider = nullptr;
            rb->body->setCollisionShape(emptyShape.get());
            rb->body->setUserPointer(nullptr);
        }
        return;
    }

    // 2. Roles and shapes, then back in.
    Collider* shapeCollider = nullptr;
    Rigidbody* above = rb ? rb : BodyAbove(go);
    const Transform& t = go.GetTransform();
    const Vec3 scale = AbsScale(t);
    ForEachCollider(go, [&](Collider& c) {
        if (!c.inWorld) return;
        c.layerSeen = go.GetLayer();
        c.stampSeen = t.ChangeStamp();
        c.parentSeen = t.Parent();
        c.ownerBody = above;
        if (c.shapeDirty || c.builtScale != scale || (!c.shape && !c.empty)) BuildShape(c, scale);
        if (rb && !shapeCollider) {
            shapeCollider = &c;
            c.body = rb;
            c.kind = rb->isKinematic ? kKinematic : kDynamic;
            c.follower = false;
            return;
        }
        c.kind = kStatic;
        c.follower = above != nullptr;
        if (c.empty) return;
        if (!c.ownObject) c.ownObject = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.ownObject;
        o.setCollisionShape(c.shape.get());
        o.setUserPointer(&c);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setFriction(c.friction);
        o.setRestitution(c.bounciness);
        o.setWorldTransform(WorldPose(t));
        world->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter);
        // Static objects are never simulated; they only need a new box when moved.
        o.forceActivationState(ISLAND_SLEEPING);
        c.object = &o;
    });
    if (rb) AttachBody(*rb, shapeCollider);
}

void PhysicsWorld::AttachBody(Rigidbody& rb, Collider* shapeCollider) {
    btRigidBody& b = *rb.body;
    rb.shapeCollider = shapeCollider;
    const bool solid = shapeCollider && !shapeCollider->empty;
    b.setCollisionShape(solid ? shapeCollider->shape.get() : emptyShape.get());
    b.setUserPointer(solid ? shapeCollider : nullptr);
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.isKinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (shapeCollider && shapeCollider->isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    b.setFriction(shapeCollider ? shapeCollider->friction : 0.5f);
    b.setRestitution(shapeCollider ? shapeCollider->bounciness : 0.0f);
    const Transform& t = rb.GetTransform();
    const btTransform pose = WorldPose(t);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    rb.stampSeen = t.ChangeStamp();
    rb.parentSeen = t.Parent();
    if (rb.isKinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setLinearVelocity(ToBt(rb.velocity));
        b.setAngularVelocity(ToBt(rb.angularVelocity));
    }
    b.setInterpolationLinearVelocity(b.getLinearVelocity());
    b.setInterpolationAngularVelocity(b.getAngularVelocity());
    b.setDamping(0, 0);
    world->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.forceActivationState(DISABLE_DEACTIVATION);
    if (shapeCollider) shapeCollider->object = &b;
    ApplyMass(rb);
    ApplyGravitySwitch(rb);
}

// ---------------------------------------------------------------------------------------
// the step

void PhysicsWorld::FixedStep(float fixedDt) {
    SyncBeforeStep();
    world->stepSimulation(fixedDt, 0, fixedDt);
    ++steps;
    PullAfterStep(fixedDt);
    events.clear();
    tracker.Collect(*dispatcher, events);
    Dispatch();
}

void PhysicsWorld::ResizeOrRebuild(Collider& c, const Vec3& scale) {
    if (!c.empty && c.shape && !c.innerShape && c.ResizeShape(*c.shape, scale)) {
        c.builtScale = scale;
        if (c.body) ApplyMass(*c.body);
        if (c.object) world->updateSingleAabb(c.object);
        return;
    }
    c.shapeDirty = true;
    Rebind(c.GetGameObject());
}

void PhysicsWorld::PushPose(Collider& c, bool teleported) {
    if (!c.object || c.body) return;  // bodies are placed in the body pass
    const btTransform pose = WorldPose(c.GetTransform());
    if (!Finite(pose)) {
        Log::Debug("Physics: " + c.GetGameObject().GetName() +
                   " was moved to a non-finite pose; ignored");
        return;
    }
    c.object->setWorldTransform(pose);
    world->updateSingleAabb(c.object);
    // A collider teleported by code can keep contact points from where it was: Bullet
    // drops a pair only once the broadphase clears it, a few pairs a step, so a body left
    // behind could wait for its exit forever. Forgetting the pairs' cached contacts makes
    // the next step measure them afresh.
    if (!teleported) return;
    if (btBroadphaseProxy* proxy = c.object->getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            proxy, world->getDispatcher());
}

void PhysicsWorld::SyncBeforeStep() {
    // Backwards, so a collider that leaves (swapped with the last) is not skipped.
    for (std::size_t n = colliders.size(); n-- > 0;) {
        if (n >= colliders.size()) continue;
        Collider& c = *colliders[n];
        GameObject& go = c.GetGameObject();
        if (c.IsBeingDestroyed() || go.IsBeingDestroyed()) {
            RemoveCollider(c);  // destroyed this frame: out now, no exit events
            continue;
        }
        if (go.GetLayer() != c.layerSeen) {
            c.layerSeen = go.GetLayer();
            if (!filter->AllLayersCollide()) {
                Rebind(go);
                continue;
            }
        }
        const Transform& t = go.GetTransform();
        const std::uint64_t stamp = t.ChangeStamp();
        const bool movedByCode = stamp != c.stampSeen;
        if (!movedByCode && t.Parent() == c.parentSeen && !c.follower) continue;
        c.stampSeen = stamp;
        if (t.Parent() != c.parentSeen) {
            c.parentSeen = t.Parent();
            Rebind(go);  // the body above may have changed
            continue;
        }
        const Vec3 scale = AbsScale(t);
        if (scale != c.builtScale) ResizeOrRebuild(c, scale);
        // Followers ride along with their body every step; only a jump made by code
        // needs its cached contacts forgotten.
        PushPose(c, movedByCode && !c.follower);
    }
    for (std::size_t n = bodies.size(); n-- > 0;) {
        if (n >= bodies.size()) continue;
        Rigidbody& rb = *bodies[n];
        GameObject& go = rb.GetGameObject();
        if (rb.IsBeingDestroyed() || go.IsBeingDestroyed()) {
            RemoveBody(rb);
            continue;
        }
        btRigidBody& b = *rb.body;
        const Transform& t = go.GetTransform();
        const std::uint64_t stamp = t.ChangeStamp();
        if (stamp != rb.stampSeen || t.Parent() != rb.parentSeen) {
            rb.stampSeen = stamp;
            rb.parentSeen = t.Parent();
            const btTransform pose = WorldPose(t);
            if (!Finite(pose)) {
                Log::Debug("Physics: " + go.GetName() + " was moved to a non-finite pose; ignored");
                continue;
            }
            b.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose so Bullet derives the
            // velocity with which it pushes others; a dynamic body is teleported.
            if (!rb.isKinematic) b.setInterpolationWorldTransform(pose);
            world->updateSingleAabb(&b);
        }
        if (!rb.isKinematic) rb.velocityBeforeStep = ToVec3(b.getLinearVelocity());
        if (rb.pendingForce != Vec3(0.0f)) {
            if (!rb.isKinematic) b.applyCentralForce(ToBt(rb.pendingForce));
            rb.pendingForce = Vec3(0.0f);
        }
    }
}

void PhysicsWorld::PullAfterStep(float dt) {
    const Transform* cachedParent = nullptr;
    Mat4 parentInverse(1.0f);
    Quat parentInverseRotation(1, 0, 0, 0);
    bool parentSingular = false;
    float fastest = 0.0f;
    for (Rigidbody* rb : bodies) {
        if (rb->isKinematic) {
            // Bullet derived it from how far the transform moved during the step.
            rb->velocityBeforeStep = ToVec3(rb->body->getLinearVelocity());
            continue;
        }
        const btRigidBody& b = *rb->body;
        fastest = std::max(fastest, b.getLinearVelocity().length2());
        const btTransform& w = b.getWorldTransform();
        Vec3 p = ToVec3(w.getOrigin());
        Quat q = glm::normalize(ToQuat(w.getRotation()));
        Transform& t = rb->GetTransform();
        if (const Transform* parent = t.Parent()) {
            if (parent != cachedParent) {
                cachedParent = parent;
                const Mat4 toWorld = parent->LocalToWorld();
                // A parent scaled to nothing has no local frame to write into: the body
                // goes on moving and its transform keeps its last pose until it has one.
                parentSingular = std::abs(glm::determinant(toWorld)) < 1e-12f;
                if (!parentSingular) parentInverse = glm::inverse(toWorld);
                parentInverseRotation = glm::inverse(parent->Rotation());
            }
            if (parentSingular) continue;
            p = Vec3(parentInverse * Vec4(p, 1.0f));
            q = glm::normalize(parentInverseRotation * q);
        }
        t.SetLocalPoseFromPhysics(p, q);
    }
    // Bullet boxes each body over its motion before the solver runs; a bounce can move a
    // body by at most its final speed times the step from where the box starts.
    broadphaseSlack = std::sqrt(fastest) * dt + 0.01f;
    aabbsStale = true;
}

void PhysicsWorld::RefreshAabbs() {
    if (!aabbsStale) return;
    aabbsStale = false;
    world->updateAabbs();
    broadphaseSlack = 0.0f;
}

void PhysicsWorld::AfterSceneLoad() { tracker.Clear(); }

void PhysicsWorld::Dispatch() {
    // Hooks may change the world (and so the event list); deliver from a copy.
    std::vector<ContactEvent> batch;
    batch.swap(events);
    ContactTracker::Deliver(batch);
    if (events.empty()) events.swap(batch);  // keep the capacity for the next step
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    RefreshAabbs();
    return PhysicsQueries::Raycast(*world, origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius,
                                                   std::uint32_t layerMask) const {
    return PhysicsQueries::OverlapSphere(*broadphase, broadphaseSlack, centre, radius, layerMask);
}

}  // namespace petri::engine
