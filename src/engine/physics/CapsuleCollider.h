#pragma once
// A capsule-shaped collider: a cylinder with half-spheres at both ends.

#include "engine/physics/Collider.h"

namespace petri::engine {

/// A capsule of total length `height` (end to end, at least 2 × radius) along `axis`
/// (0 = X, 1 = Y, 2 = Z) around `center`. The height scales with the world scale along
/// the axis, the radius with the larger of the other two.
class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return radius; }
    /// Default 0.5. Negative or non-finite values are refused.
    void SetRadius(float value);
    float GetHeight() const { return height; }
    /// Default 2. Negative or non-finite values are refused.
    void SetHeight(float value);
    int GetAxis() const { return axis; }
    /// 0, 1 or 2; other values are refused.
    void SetAxis(int value);
    Vec3 GetCenter() const override { return center; }
    void SetCenter(const Vec3& value);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool TouchesSphere(const Vec3& point, float r, const Vec3& scale) const override;

private:
    // World radius and half the distance between the end-sphere centres.
    void WorldSize(const Vec3& scale, float& r, float& halfSegment) const;

    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;
    Vec3 center{0.0f};
};

}  // namespace petri::engine
