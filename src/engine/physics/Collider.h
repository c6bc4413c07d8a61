#pragma once
// Base of the collision shapes. A collider on an object with a Rigidbody moves with that
// body; any other collider is static and follows its object's transform.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace petri::engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

/// A collision volume. Its enabled flag is the component's: a disabled collider (or one
/// on an inactive or destroyed object) is out of the world at once, leaves the triggers
/// it was in without an exit and produces no further events (the other half of a contact
/// already being told still hears of it). Sizes are multiplied by the object's world scale every
/// physics step; a size of zero means "no collision yet" and the collider touches nothing and is
/// not found by queries until it grows.
///
/// Every collider starts on a cache line of its own, and the fields the pair rule reads
/// for each overlapping pair every step come first, so that rule costs one line per
/// collider (see the field order below).
class alignas(64) Collider : public Component {
    PETRI_COMPONENT_KIND(Collider, Component, kind::Collider)
    Collider();
    ~Collider() override;

    /// A trigger reports OnTriggerEnter/OnTriggerExit and lets bodies pass through.
    void SetTrigger(bool value);
    bool IsTrigger() const { return isTrigger; }

    /// Surface friction (0 = ice; default 0.5) and bounciness (0..1; default 0). Where
    /// two colliders touch, the contact uses the product of their two values (so 0.9
    /// against 0.9 bounces back 81% of the speed). May be called at any time.
    void SetFriction(float value);
    float GetFriction() const { return friction; }
    void SetBounciness(float value);
    float GetBounciness() const { return bounciness; }

    /// The Rigidbody that moves this collider, or null when it is static.
    Rigidbody* GetAttachedRigidbody() const;
    /// True while the collider takes part in collisions and queries.
    bool IsInWorld() const { return inWorld; }
    /// True while its world size is zero (grown from nothing, not yet visible to physics).
    bool IsEmpty() const { return empty; }
    /// Order of creation; events and query results are sorted by it.
    std::uint32_t Id() const { return id; }

    /// Offset of the shape's centre in the object's local frame (before scale).
    virtual Vec3 GetCenter() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Builds the Bullet shape for a world scale (centre not included); null when the
    /// resulting size is zero.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    /// Resizes `shape` in place for a new scale when the shape kind allows it. Returns
    /// false to have the shape rebuilt instead.
    virtual bool ResizeShape(btCollisionShape& /*shape*/, const Vec3& /*scale*/) const {
        return false;
    }
    /// True when the shape, scaled by `scale` and centred at the origin of its own frame,
    /// is within `radius` of `point` (given in that frame).
    virtual bool TouchesSphere(const Vec3& point, float radius, const Vec3& scale) const = 0;
    /// Subclasses call this when a size or the centre changes.
    void ShapeChanged();
    /// Subclasses call this when WantsEnclosure changes: like a trigger switch, the
    /// collider's pairs are forgotten without exit events and found afresh.
    void RoleChanged();
    /// True for a trigger that asks to be tested as an enclosing volume (see
    /// SphereCollider::SetEnclosure).
    virtual bool WantsEnclosure() const { return false; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class PhysicsQueries;
    friend class PairFilter;

    // ---- read by the pair rule and the enclosure test for every pair, every step:
    // these share the collider's first cache line with the component's own fields ----
    bool isTrigger = false;
    bool inWorld = false;
    bool empty = false;
    bool follower = false;  // static but under a Rigidbody: re-placed every step
    std::uint8_t kind = 0;  // 0 static, 1 kinematic, 2 dynamic: read by the pair filter
    // Slot of this collider among the world's enclosing volumes, or -1.
    std::int8_t enclosureSlot = -1;
    // Bit n set: inside (touching) the enclosing volume of slot n after the last step.
    std::uint8_t insideEnclosures = 0;
    bool shapeDirty = true;
    int layerSeen = 0;
    Rigidbody* ownerBody = nullptr;       // body on this object or above it

    // ---- the rest of the world state, owned by PhysicsWorld ----
    btCollisionObject* object = nullptr;  // the object in the Bullet world
    std::uint64_t stampSeen = 0;
    const Transform* parentSeen = nullptr;
    int worldIndex = -1;
    int touchCount = 0;  // pairs currently tracked with this collider
    // An enclosing volume stays out of Bullet's broadphase; this is the proxy id Bullet
    // would have given it, which orders its pairs as Bullet would.
    int enclosureProxyId = -1;
    std::uint32_t leaveCount = 0;
    Vec3 builtScale{0.0f};
    Rigidbody* body = nullptr;            // set while this is its body's shape
    // Keys of the tracked pairs this collider has been in; may hold keys of pairs that
    // have since ended (the tracker prunes them), so Forget need not scan every pair.
    std::vector<std::uint64_t> touchKeys;
    std::unique_ptr<btCollisionObject> ownObject;
    std::unique_ptr<btCollisionShape> shape;       // what Bullet collides
    std::unique_ptr<btCollisionShape> innerShape;  // the real shape when `shape` offsets it

    // ---- settings ----
    float friction = 0.5f;
    float bounciness = 0.0f;
    std::uint32_t id = 0;

    // An enclosing volume in force: a static trigger of its own, with a size. Bullet
    // keeps no pairs for it; the world tests the other colliders against it each step.
    bool Encloses() const {
        return enclosureSlot >= 0 && isTrigger && kind == 0 && !ownerBody && !empty;
    }
};

}  // namespace petri::engine
