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

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const Vec3& scale) const override;
    bool TouchesSphere(const Vec3& point, float r, const Vec3& scale) const override;

private:
    float WorldRadius(const Vec3& scale) const;

    float radius = 0.5f;
    Vec3 center{0.0f};
};

}  // namespace petri::engine
