/*
 * Decides which collider pairs go past the broadphase, answering from the proxies' group bits
 * while every layer collides and otherwise from the colliders' bodies, kinds and layers.
 */
#include "engine/physics/PairFilter.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace petri::engine {

PairFilter::PairFilter() { layerMasks.fill(0xFFFFFFFFu); }

bool PairFilter::ShouldPair(const Collider& a, const Collider& b) const {
    return !a.Encloses() && !b.Encloses() && MayTouch(a, b);
}

bool PairFilter::MayTouch(const Collider& a, const Collider& b) const {
    if (a.empty || b.empty) return false;
    if (a.ownerBody && a.ownerBody == b.ownerBody) return false;  // parts of one body
    if (&a.GetGameObject() == &b.GetGameObject()) return false;
    if (a.kind == kStatic && b.kind == kStatic) return false;
    // Without a dynamic side, only a trigger lets the pair through: kinematic against a static
    // trigger passes, two solid kinematic colliders do not.
    if (a.kind != kDynamic && b.kind != kDynamic && !a.isTrigger && !b.isTrigger) return false;
    // One direction is enough, because SetIgnore always writes both layers' masks.
    return allLayersCollide || (layerMasks[a.layerSeen] & (1u << b.layerSeen)) != 0;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // The shared bit must be set in both groups; one plain body is not enough.
    if (allLayersCollide && (p0->m_collisionFilterGroup & p1->m_collisionFilterGroup & kPlainBody))
        return true;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* c0 = static_cast<const Collider*>(o0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(o1->getUserPointer());
    return c0 && c1 && ShouldPair(*c0, *c1);
}

bool PairFilter::SetIgnore(int a, int b, bool ignore) {
    if (GetIgnore(a, b) == ignore) return false;
    if (ignore) {
        layerMasks[a] &= ~(1u << b);
        layerMasks[b] &= ~(1u << a);
    } else {
        layerMasks[a] |= 1u << b;
        layerMasks[b] |= 1u << a;
    }
    // Rescans all the masks, since clearing one ignored pair may leave others.
    allLayersCollide = std::all_of(layerMasks.begin(), layerMasks.end(),
                                   [](std::uint32_t m) { return m == 0xFFFFFFFFu; });
    return true;
}

}  // namespace petri::engine
