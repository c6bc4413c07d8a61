#pragma once
// A ball-shaped collider.

#include "engine/physics/Collider.h"

namespace petri::engine {

/// A sphere of `radius` around `center` (object-local). The world radius is the radius
/// times the largest of the object's world scale components.
class SphereCollider final : public Collider {
public:
    /// Radius before scale (default 0.5). Negative or non-finite values are refused.
    float GetRadius() const { return radius; }
    void SetRadius(float value);
    Vec3 GetCenter() const override { return center; }
    void SetCenter(const Vec3& value);

    /// Marks a trigger sphere that encloses the play area, so that being inside it is
    /// the rule for every body. The world then tests each collider against it once a
    /// step (sphere in sphere for balls) instead of keeping a broadphase pair and a
    /// tracked contact for every body inside, and delivers the same enter and exit events
    /// in the same order. Queries still find it. A world takes 8 such volumes; further
    /// ones (and one under a Rigidbody) act as ordinary triggers. Best set before the
    /// collider is enabled: a change later forgets its pairs without exit events.
    void SetEnclosure(bool value);
    bool IsEnclosure() const { return enclosure; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const Vec3& scale) const override;
    bool TouchesSphere(const Vec3& point, float r, const Vec3& scale) const override;
    bool WantsEnclosure() const override { return enclosure; }

private:
    float WorldRadius(const Vec3& scale) const;

    float radius = 0.5f;
    Vec3 center{0.0f};
    bool enclosure = false;
};

}  // namespace petri::engine
