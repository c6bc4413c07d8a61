#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/DrawnPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/BasisRotation.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/BulletSettings.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TreeBalance.h"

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

// How many elements ahead the step's passes start loading the objects they will reach:
// far enough for a load from the shared cache to land before the loop gets there.
constexpr std::size_t kAhead = 8;
// Where in a btCollisionObject the line with its broadphase handle, shape, flags and
// activation state begins (a hint only: a wrong value costs speed, never correctness).
constexpr std::size_t kCollisionObjectStateLine = 192;

// The first two lines of an object that starts on a line (colliders, bodies, transforms).
void PrefetchTwoLines(const void* p) {
    PrefetchRead(p);
    PrefetchRead(static_cast<const char*>(p) + 64);
}

constexpr std::uint8_t kStatic = PairFilter::kStatic;
constexpr std::uint8_t kKinematic = PairFilter::kKinematic;
constexpr std::uint8_t kDynamic = PairFilter::kDynamic;

template <class Fn>
void ForEachCollider(GameObject& go, Fn&& fn) {
    const auto& comps = go.Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (auto* c = KindCast<Collider>(comps[i].get())) fn(*c);
}

// Nearest Rigidbody in the world on the object or above it.
Rigidbody* BodyAbove(const GameObject& go) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        const auto& comps = t->GetGameObject().Components();
        for (const auto& c : comps)
            if (auto* rb = KindCast<Rigidbody>(c.get()))
                if (rb->IsInWorld()) return rb;
    }
    return nullptr;
}

// True when `go` carries exactly one Rigidbody.
bool OnlyBodyOn(const GameObject& go) {
    int count = 0;
    for (const auto& comp : go.Components())
        if (KindCast<Rigidbody>(comp.get())) ++count;
    return count == 1;
}

}  // namespace

PhysicsWorld::PhysicsWorld(BroadphaseKind kind) : broadphaseKind(kind) {
    assert(!current && "only one PhysicsWorld at a time");
    current = this;
    BulletMemory::Install();
    BuildBulletWorld();
}

void PhysicsWorld::BuildBulletWorld() {
    // Newest first: each part may still refer to the ones made before it.
    world.reset();
    solver.reset();
    broadphase.reset();
    pairCache.reset();
    volumeDispatcher.reset();
    dispatcher.reset();
    sphereBox.reset();
    configuration.reset();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    sphereBox = std::make_unique<SphereBoxContacts>();
    sphereBox->RegisterWith(*dispatcher);
    volumeDispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    pairCache = std::make_unique<PairCache>();
    broadphase = MakeBroadphase(broadphaseKind, pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DiscreteWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                            configuration.get());
    // Static colliders are only re-boxed when code moves them (see PushPose).
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    emptyShape = std::make_unique<btEmptyShape>();
}

void PhysicsWorld::UseBroadphase(BroadphaseKind kind) {
    if (kind == broadphaseKind) return;
    broadphaseKind = kind;
    SceneCleared();
}

void PhysicsWorld::SceneCleared() {
    if (drawnPoses) drawnPoses->Clear();
    if (!colliders.empty() || !bodies.empty()) return;  // something outlived its scene
    for (const Collider* e : enclosures)
        if (e) return;
    // The layer choices belong to the game, not to the world: they carry over.
    std::unique_ptr<PairFilter> keptFilter = std::move(filter);
    tracker.Clear();
    events.clear();
    volumeChanges.clear();
    for (auto& pairs : enclosurePairs) pairs.clear();
    BuildBulletWorld();
    filter = std::move(keptFilter);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    broadphaseSlack = 0.0f;
    balancedFixedRoot = nullptr;
    balancedFixedLeaves = 0;
    aabbsStale = false;
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered leaves quietly; the components outlive nothing here.
    tracker.Clear();
    for (std::vector<EnclosurePair>& pairs : enclosurePairs)
        for (EnclosurePair& pair : pairs) ReleasePair(pair);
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
    UpdateEnclosureSlot(c);
    Rebind(c.GetGameObject());
}

void PhysicsWorld::RemoveCollider(Collider& c, bool rebind) {
    if (!c.inWorld) return;
    ForgetPairs(c);
    if (c.enclosureSlot >= 0) {
        enclosures[static_cast<std::size_t>(c.enclosureSlot)] = nullptr;
        c.enclosureSlot = -1;
    }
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
    for (std::vector<EnclosurePair>& pairs : enclosurePairs) {
        if (static_cast<std::size_t>(i) >= pairs.size()) continue;
        ReleasePair(pairs[i]);
        if (pairs.size() > colliders.size()) {
            pairs[i] = pairs.back();  // plain data: the pair moves with its collider
            pairs.back() = EnclosurePair{};
            pairs.resize(colliders.size());
        }
    }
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
        rb.body.Emplace(rb.mass, emptyShape.get());
        rb.body->setLinearVelocity(ToBt(rb.velocity));
        rb.body->setAngularVelocity(ToBt(rb.angularVelocity));
    }
    rb.inWorld = true;
    rb.transform = &rb.GetTransform();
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
    if (triggerChanged) {
        ForgetPairs(c);
        UpdateEnclosureSlot(c);
    }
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
        if (!wasEmpty) ForgetPairs(c);  // shrinking to nothing is not an exit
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
        if (auto* r = KindCast<Rigidbody>(comp.get()); r && r->inWorld) {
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
        if (c.Encloses()) {
            // Every body would overlap its box, so the broadphase would meet it for
            // every moving body every step; the world tests it itself (TestEnclosures)
            // and answers queries about it (Raycast, OverlapSphere).
            c.enclosureProxyId = TakeProxyId(*broadphase);
        } else {
            world->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter);
        }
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
    // A ball's inertia is the same about every axis, so its gyroscopic torque is always
    // zero: Bullet's implicit term would only spend a matrix solve per body per step.
    const bool ball = b.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    b.setFlags(ball ? b.getFlags() & ~gyroscopic : b.getFlags() | gyroscopic);
    int group = btBroadphaseProxy::DefaultFilter;
    if (solid && !rb.isKinematic && OnlyBodyOn(rb.GetGameObject()))
        group |= PairFilter::kPlainBody;
    world->addRigidBody(&b, group, btBroadphaseProxy::AllFilter);
    b.forceActivationState(DISABLE_DEACTIVATION);
    if (shapeCollider) shapeCollider->object = &b;
    ApplyMass(rb);
    ApplyGravitySwitch(rb);
}

// ---------------------------------------------------------------------------------------
// the step

void PhysicsWorld::FixedStep(float fixedDt) {
    SyncBeforeStep();
    TestEnclosures(fixedDt);
    world->stepSimulation(fixedDt, 0, fixedDt);
    BalanceFixedSet();
    ++steps;
    PullAfterStep(fixedDt);
    events.clear();
    tracker.Collect(*dispatcher, volumeChanges, events);
    Dispatch();
}

// ---------------------------------------------------------------------------------------
// enclosing volumes

void PhysicsWorld::ForgetPairs(Collider& c) {
    tracker.Forget(c);
    c.insideEnclosures = 0;
    if (c.enclosureSlot < 0) return;
    const auto keep = static_cast<std::uint8_t>(~(1u << c.enclosureSlot));
    for (Collider* other : colliders) other->insideEnclosures &= keep;
}

void PhysicsWorld::UpdateEnclosureSlot(Collider& c) {
    if (c.WantsEnclosure() == (c.enclosureSlot >= 0)) return;
    if (c.enclosureSlot >= 0) {
        enclosures[static_cast<std::size_t>(c.enclosureSlot)] = nullptr;
        c.enclosureSlot = -1;
        return;
    }
    for (std::size_t i = 0; i < enclosures.size(); ++i)
        if (!enclosures[i]) {
            enclosures[i] = &c;
            c.enclosureSlot = static_cast<std::int8_t>(i);
            return;
        }
    // No slot left: it stays an ordinary trigger.
}

void PhysicsWorld::ReleasePair(EnclosurePair& pair) {
    if (pair.algorithm) {
        pair.algorithm->~btCollisionAlgorithm();  // releases its manifold
        volumeDispatcher->freeCollisionAlgorithm(pair.algorithm);
    }
    pair = EnclosurePair{};
}

void PhysicsWorld::TestEnclosures(float dt) {
    volumeChanges.clear();
    btManifoldArray manifolds;
    for (std::size_t slot = 0; slot < enclosures.size(); ++slot) {
        std::vector<EnclosurePair>& pairs = enclosurePairs[slot];
        Collider* e = enclosures[slot];
        if (!e || !e->Encloses() || !e->object || e->object->getBroadphaseHandle()) {
            for (EnclosurePair& p : pairs) ReleasePair(p);
            pairs.clear();
            continue;
        }
        if (pairs.size() < colliders.size()) pairs.resize(colliders.size());
        btCollisionObject* volume = e->object;
        const int volumeProxy = e->enclosureProxyId;
        // A plain ball volume lets balls well inside skip the narrowphase (see below).
        const btCollisionShape* volumeShape = volume->getCollisionShape();
        const bool ballVolume = volumeShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        const btScalar volumeRadius =
            ballVolume ? static_cast<const btSphereShape*>(volumeShape)->getRadius() : 0;
        const btVector3& volumeCentre = volume->getWorldTransform().getOrigin();
        const auto bit = static_cast<std::uint8_t>(1u << slot);
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            // Two stages ahead: the collider, then its Bullet object's pose, flags and
            // (for a body) velocity.
            if (i + kAhead < colliders.size()) PrefetchTwoLines(colliders[i + kAhead]);
            if (i + kAhead / 2 < colliders.size()) {
                const Collider* next = colliders[i + kAhead / 2];
                if (const btCollisionObject* o = next->object) {
                    PrefetchRead(&o->getWorldTransform().getOrigin());
                    PrefetchRead(reinterpret_cast<const char*>(o) + kCollisionObjectStateLine);
                    if (next->body) PrefetchRead(&next->body->body->getLinearVelocity());
                }
            }
            Collider* c = colliders[i];
            EnclosurePair& pair = pairs[i];
            btCollisionObject* other = c->object;
            const btBroadphaseProxy* proxy = other ? other->getBroadphaseHandle() : nullptr;
            bool touching = false;
            // The pairs Bullet would collide: allowed by the pair rule, one side awake.
            const bool paired = c != e && proxy && filter->MayTouch(*e, *c) &&
                                (volume->isActive() || other->isActive());
            // A dynamic ball well inside touches for certain, and what Bullet's contacts
            // remember of it no longer matters by the time it can reach the rim: its old
            // points drift beyond the contact-breaking distance on the way. So only balls
            // near the rim take the narrowphase, their contacts kept from where the band
            // begins: two steps of the ball's travel plus four breaking distances.
            bool deep = false;
            if (paired && ballVolume && !other->isStaticOrKinematicObject() &&
                other->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                const btScalar r =
                    static_cast<const btSphereShape*>(other->getCollisionShape())->getRadius();
                const btScalar breaking =
                    gContactBreakingThreshold * btSqrt(btScalar(3)) * std::min(r, volumeRadius);
                const btScalar travel =
                    static_cast<const btRigidBody*>(other)->getLinearVelocity().length() * dt;
                const btScalar reach = volumeRadius - r - 2 * travel - 4 * breaking;
                deep = reach > 0 && other->getWorldTransform().getOrigin().distance2(
                                        volumeCentre) <= reach * reach;
            }
            if (deep) {
                if (pair.algorithm) ReleasePair(pair);
                touching = true;
            } else if (paired) {
                // Bullet orders a pair's two objects by their proxies' ids.
                const bool volumeFirst = volumeProxy < proxy->m_uniqueId;
                btCollisionObject* a = volumeFirst ? volume : other;
                btCollisionObject* b = volumeFirst ? other : volume;
                const int idA = volumeFirst ? volumeProxy : proxy->m_uniqueId;
                const int idB = volumeFirst ? proxy->m_uniqueId : volumeProxy;
                if (pair.algorithm && (pair.proxyA != idA || pair.proxyB != idB)) ReleasePair(pair);
                const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a,
                                                     a->getWorldTransform(), -1, -1);
                const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b,
                                                     b->getWorldTransform(), -1, -1);
                if (!pair.algorithm) {
                    pair.algorithm = volumeDispatcher->findAlgorithm(&wrapA, &wrapB, nullptr,
                                                                     BT_CONTACT_POINT_ALGORITHMS);
                    pair.proxyA = idA;
                    pair.proxyB = idB;
                }
                if (pair.algorithm) {
                    btManifoldResult result(&wrapA, &wrapB);
                    pair.algorithm->processCollision(&wrapA, &wrapB, world->getDispatchInfo(),
                                                     &result);
                    manifolds.resize(0);
                    pair.algorithm->getAllContactManifolds(manifolds);
                    for (int m = 0; m < manifolds.size(); ++m)
                        touching |= manifolds[m]->getNumContacts() > 0;
                }
            } else if (pair.algorithm) {
                ReleasePair(pair);  // Bullet drops the pair and its contacts
            }
            if (touching == ((c->insideEnclosures & bit) != 0)) continue;
            c->insideEnclosures ^= bit;
            volumeChanges.push_back(
                {e, c, touching,
                 other ? ToVec3(other->getWorldTransform().getOrigin()) : Vec3(0.0f)});
        }
    }
}

void PhysicsWorld::ResizeOrRebuild(Collider& c, const Vec3& scale) {
    if (!c.empty && c.shape && !c.innerShape && c.ResizeShape(*c.shape, scale)) {
        c.builtScale = scale;
        if (c.body) ApplyMass(*c.body);
        if (c.object && c.object->getBroadphaseHandle()) world->updateSingleAabb(c.object);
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
    if (c.object->getBroadphaseHandle()) world->updateSingleAabb(c.object);
    // A collider teleported by code can keep contact points from where it was: Bullet
    // drops a pair only once the broadphase clears it, a few pairs a step, so a body left
    // behind could wait for its exit forever. Forgetting the pairs' cached contacts makes
    // the next step measure them afresh.
    if (!teleported) return;
    if (btBroadphaseProxy* proxy = c.object->getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            proxy, world->getDispatcher());
    // The same for the contacts kept at an enclosing volume.
    if (c.enclosureSlot >= 0)
        for (EnclosurePair& pair : enclosurePairs[static_cast<std::size_t>(c.enclosureSlot)])
            ReleasePair(pair);
}

void PhysicsWorld::SyncBeforeStep() {
    // Backwards, so a collider that leaves (swapped with the last) is not skipped.
    for (std::size_t n = colliders.size(); n-- > 0;) {
        if (n >= colliders.size()) continue;
        // Three stages ahead of the loop: the collider, its object, the object's transform.
        if (n >= kAhead) PrefetchTwoLines(colliders[n - kAhead]);
        if (n >= kAhead / 2) PrefetchRead(&colliders[n - kAhead / 2]->GetGameObject());
        if (n >= kAhead / 4)
            PrefetchRead(&colliders[n - kAhead / 4]->GetGameObject().GetTransform());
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
        if (n >= kAhead) {
            const Rigidbody* next = bodies[n - kAhead];
            PrefetchTwoLines(next);
            PrefetchRead(&next->body->getLinearVelocity());
        }
        if (n >= kAhead / 2) PrefetchRead(bodies[n - kAhead / 2]->transform);
        Rigidbody& rb = *bodies[n];
        // An object being destroyed marks each of its components too (Scene), so the
        // body's own flag answers for both without reading the object.
        if (rb.IsBeingDestroyed()) {
            RemoveBody(rb);
            continue;
        }
        btRigidBody& b = *rb.body;
        const Transform& t = *rb.transform;
        const std::uint64_t stamp = t.ChangeStamp();
        if (stamp != rb.stampSeen || t.Parent() != rb.parentSeen) {
            rb.stampSeen = stamp;
            rb.parentSeen = t.Parent();
            const btTransform pose = WorldPose(t);
            if (!Finite(pose)) {
                Log::Debug("Physics: " + rb.GetGameObject().GetName() +
                           " was moved to a non-finite pose; ignored");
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
    const std::size_t count = bodies.size();
    if (drawnPoses) drawnPoses->BeginStep();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const Rigidbody* next = bodies[i + kAhead];
            PrefetchRead(next);
            const btRigidBody& nb = *next->body;
            PrefetchRead(&nb.getWorldTransform());
            PrefetchRead(&nb.getWorldTransform().getOrigin());
            PrefetchRead(&nb.getLinearVelocity());
        }
        if (i + kAhead / 2 < count) {
            const Transform* t = bodies[i + kAhead / 2]->transform;
            PrefetchWrite(t);
            PrefetchWrite(reinterpret_cast<const char*>(t) + 64);
        }
        Rigidbody* rb = bodies[i];
        if (rb->isKinematic) {
            // Bullet derived it from how far the transform moved during the step.
            rb->velocityBeforeStep = ToVec3(rb->body->getLinearVelocity());
            continue;
        }
        const btRigidBody& b = *rb->body;
        fastest = std::max(fastest, b.getLinearVelocity().length2());
        const btTransform& w = b.getWorldTransform();
        Vec3 p = ToVec3(w.getOrigin());
        Quat q = glm::normalize(ToQuat(RotationOfBasis(w.getBasis())));
        Transform& t = *rb->transform;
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
        if (drawnPoses) drawnPoses->Moved(t);
    }
    // Bullet boxes each body over its motion before the solver runs; a bounce can move a
    // body by at most its final speed times the step from where the box starts.
    broadphaseSlack = std::sqrt(fastest) * dt + 0.01f;
    aabbsStale = true;
}

void PhysicsWorld::BalanceFixedSet() {
    // Only once Bullet has finished its own reshuffling of newly fixed proxies and the set
    // has changed since it was last balanced; the depth check walks the whole set.
    auto* tree = dynamic_cast<btDbvtBroadphase*>(broadphase.get());
    if (!tree) return;  // a grid has no tree to balance
    auto& bp = *tree;
    btDbvt& fixed = bp.m_sets[1];
    if (bp.m_fixedleft > 0 || (fixed.m_root == balancedFixedRoot && fixed.m_leaves == balancedFixedLeaves))
        return;
    BalanceKeepingLeafOrder(fixed);
    balancedFixedRoot = fixed.m_root;
    balancedFixedLeaves = fixed.m_leaves;
}

void PhysicsWorld::RefreshAabbs() {
    if (!aabbsStale) return;
    aabbsStale = false;
    world->updateAabbs();
    broadphaseSlack = 0.0f;
}

std::size_t PhysicsWorld::BroadphasePairCount() const {
    return static_cast<std::size_t>(
        world->getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::AfterSceneLoad() {
    tracker.Clear();
    for (Collider* c : colliders) c->insideEnclosures = 0;
}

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
    // The boxes stay as the last step left them: refreshing them here would reshape the
    // broadphase's tree at a moment only the player chose, and the steps after would meet
    // pairs in another order than a replay of the same run does.
    std::optional<RaycastHit> hit =
        PhysicsQueries::Raycast(*world, origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hitTriggers) return hit;  // enclosing volumes are triggers
    const Vec3 dir = SafeNormalize(direction);
    if (dir == Vec3(0.0f) || !std::isfinite(origin.x + origin.y + origin.z) ||
        std::isnan(maxDistance) || maxDistance <= 0)
        return hit;
    for (Collider* e : enclosures) {
        float radius = 0.0f;
        Vec3 centre;
        if (!QueryableEnclosure(e, layerMask, centre, radius)) continue;
        // A ray from inside does not hit it, as with every collider; from outside it
        // meets the sphere where it first enters it.
        const Vec3 toCentre = centre - origin;
        const float c = glm::dot(toCentre, toCentre) - radius * radius;
        if (c <= 0.0f) continue;
        const float b = glm::dot(toCentre, dir);
        const float disc = b * b - c;
        if (b <= 0.0f || disc < 0.0f) continue;
        const float t = b - std::sqrt(disc);
        if (t > maxDistance || (hit && hit->distance <= t)) continue;
        RaycastHit h;
        h.point = origin + dir * t;
        h.normal = SafeNormalize(h.point - centre);
        h.distance = t;
        h.collider = e;
        h.gameObject = &e->GetGameObject();
        h.rigidbody = nullptr;
        hit = h;
    }
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius,
                                                   std::uint32_t layerMask) const {
    std::vector<Collider*> out =
        PhysicsQueries::OverlapSphere(*broadphase, broadphaseSlack, centre, radius, layerMask);
    if (!std::isfinite(centre.x + centre.y + centre.z) || !std::isfinite(radius) || radius < 0)
        return out;
    for (Collider* e : enclosures) {
        float volumeRadius = 0.0f;
        Vec3 volumeCentre;
        if (!QueryableEnclosure(e, layerMask, volumeCentre, volumeRadius)) continue;
        const float reach = volumeRadius + radius;
        const Vec3 d = volumeCentre - centre;
        if (glm::dot(d, d) > reach * reach) continue;
        // Results are in creation order of the colliders.
        out.insert(std::lower_bound(
                       out.begin(), out.end(), e,
                       [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); }),
                   e);
    }
    return out;
}

bool PhysicsWorld::QueryableEnclosure(const Collider* e, std::uint32_t layerMask, Vec3& centre,
                                      float& radius) const {
    if (!e || !e->Encloses() || !e->object || e->object->getBroadphaseHandle()) return false;
    if (e->IsBeingDestroyed() || e->GetGameObject().IsBeingDestroyed()) return false;
    if (!((layerMask >> e->GetGameObject().GetLayer()) & 1u)) return false;
    const btCollisionShape* shape = e->innerShape ? e->innerShape.get() : e->shape.get();
    if (!shape || shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    radius = static_cast<const btSphereShape*>(shape)->getRadius();
    centre = ToVec3(e->object->getWorldTransform() * ToBt(e->GetCenter() * e->builtScale));
    return true;
}

}  // namespace petri::engine
