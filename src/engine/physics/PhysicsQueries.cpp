/*
 * Answers ray and sphere queries in two stages: Bullet supplies candidates, then the collider
 * behind each object's user pointer decides whether it counts. The ray filters inside Bullet's
 * callback, before the shape is tested; the sphere query first gathers broadphase boxes, then
 * tests shapes exactly, filters and sorts. Enclosing volumes that PhysicsWorld keeps out of the
 * broadphase are not found here; PhysicsWorld merges them into these results.
 */
#include "engine/physics/PhysicsQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace petri::engine {
namespace {

// Rays of "unlimited" length stop this far away; the dish is a few units across.
constexpr float kLongestRay = 1.0e5f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// A destroyed collider stays registered with Bullet until PhysicsWorld next syncs before a step,
// so queries made in between must reject it themselves.
bool Alive(const Collider& c) {
    return c.IsInWorld() && !c.IsEmpty() && !c.IsBeingDestroyed() &&
           !c.GetGameObject().IsBeingDestroyed();
}

}  // namespace

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    // Replaces Bullet's own group and mask check. The user pointer is null for a body without a
    // solid collider, which therefore cannot be hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (!c || !Alive(*c)) return false;
        if (c->IsTrigger() && !hitTriggers) return false;
        // With layerMask 8 (binary 1000), layer 3 shifts down to 1 and passes; layer 2 gives
        // binary 10, whose low bit is 0, and fails.
        return (layerMask >> c->GetGameObject().GetLayer()) & 1u;
    }
    std::uint32_t layerMask;
    bool hitTriggers;
};

struct BoxCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> found;
};

}  // namespace

std::optional<RaycastHit> PhysicsQueries::Raycast(btCollisionWorld& world, const Vec3& origin,
                                                  const Vec3& direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    const Vec3 dir = SafeNormalize(direction);
    // One NaN or infinite component makes the whole sum non-finite, so a single check covers
    // three. maxDistance is tested only for NaN because infinity is a valid argument.
    if (dir == Vec3(0.0f) || !std::isfinite(dir.x + dir.y + dir.z) ||
        !std::isfinite(origin.x + origin.y + origin.z) || std::isnan(maxDistance)) {
        Log::Debug("Physics.Raycast: origin and direction must be finite, direction non-zero");
        return std::nullopt;
    }
    if (maxDistance <= 0 || layerMask == 0) return std::nullopt;
    // An infinite length would put a non-finite end point into Bullet, so it is cut to a finite
    // one.
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(from, to, layerMask, hitTriggers);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // Cannot be null: needsCollision has already turned away objects without a collider.
    auto* c = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
    RaycastHit hit;
    hit.point = ToVec3(cb.m_hitPointWorld);
    hit.normal = SafeNormalize(ToVec3(cb.m_hitNormalWorld));
    // The fraction runs along the clamped segment, so it is scaled by length and not by
    // maxDistance: 0.25 of a 20 unit ray is 5 units.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = c;
    hit.gameObject = &c->GetGameObject();
    hit.rigidbody = c->GetAttachedRigidbody();
    return hit;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btBroadphaseInterface& broadphase, float slack,
                                                     const Vec3& centre, float radius,
                                                     std::uint32_t layerMask) {
    std::vector<Collider*> out;
    if (!std::isfinite(centre.x + centre.y + centre.z) || !std::isfinite(radius) || radius < 0) {
        Log::Debug("Physics.OverlapSphere: centre and radius must be finite, radius >= 0");
        return out;
    }
    if (layerMask == 0) return out;
    // Boxes may lag behind the bodies, so the search box grows by slack: radius 2 and slack 0.5
    // search 2.5 each way. The exact tests below use the plain radius, so the extra candidates
    // drop out.
    const float reach = radius + slack;
    BoxCollector collector;
    collector.found.reserve(64);
    broadphase.aabbTest(ToBt(centre - Vec3(reach)), ToBt(centre + Vec3(reach)), collector);
    const btVector3 c0 = ToBt(centre);
    std::vector<std::pair<std::uint32_t, Collider*>> hits;
    hits.reserve(collector.found.size());
    for (btCollisionObject* o : collector.found) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        if (!c) continue;
        // The exact test first: it needs only what the candidate already brought into
        // the cache. Plain spheres (the common case) skip the general shape test.
        const btCollisionShape* shape = o->getCollisionShape();
        // A collider with a centre offset is wrapped in a compound shape, so a bare sphere is
        // centred on its object's origin.
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            // Compares squares to avoid a root. Exact contact counts: radii 1 and 2 at distance 3
            // give 9 > 9, which is false, so the collider stays.
            if (o->getWorldTransform().getOrigin().distance2(c0) > r * r) continue;
        } else {
            // The sphere's centre in the collider's own frame, its centre offset removed.
            const Vec3 local =
                ToVec3(o->getWorldTransform().invXform(c0)) - c->GetCenter() * c->builtScale;
            // The object's transform carries rotation and position but no scale, so local and
            // radius are both in world units and the scale is passed separately.
            if (!c->TouchesSphere(local, radius, c->builtScale)) continue;
        }
        if (!Alive(*c) || !((layerMask >> c->GetGameObject().GetLayer()) & 1u)) continue;
        hits.emplace_back(c->Id(), c);
    }
    // Broadphase order depends on the tree, so ids give a stable order.
    // PhysicsWorld::OverlapSphere also relies on it, inserting enclosing volumes by binary search
    // on the id.
    std::sort(hits.begin(), hits.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace petri::engine
