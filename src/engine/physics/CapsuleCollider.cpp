/*
 * Keeps a capsule's dimensions and turns them into a Bullet shape or a sphere overlap test. Both
 * go through WorldSize, so the collision shape and the query agree on the scaled size. Setters
 * that accept a new value report it through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {
constexpr float kSmallest = 1e-6f;
}  // namespace

void CapsuleCollider::SetRadius(float value) {
    if (!std::isfinite(value) || value < 0) {
        Log::Debug("CapsuleCollider.SetRadius: radius must be finite and >= 0");
        return;
    }
    if (value == radius) return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!std::isfinite(value) || value < 0) {
        Log::Debug("CapsuleCollider.SetHeight: height must be finite and >= 0");
        return;
    }
    if (value == height) return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(int value) {
    // The axis is used unchecked as a vector index later, so nothing outside 0 to 2 may be stored.
    if (value < 0 || value > 2) {
        Log::Debug("CapsuleCollider.SetAxis: axis must be 0, 1 or 2");
        return;
    }
    if (value == axis) return;
    axis = value;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& value) {
    if (!std::isfinite(value.x + value.y + value.z)) {
        Log::Debug("CapsuleCollider.SetCenter: centre must be finite");
        return;
    }
    if (value == center) return;
    center = value;
    ShapeChanged();
}

// With radius 0.5, height 2, axis 1 and scale (1, 2, 3), `r` is 0.5 * 3 = 1.5 and `halfSegment` is
// 2 * 2 * 0.5 - 1.5 = 0.5. When the scaled height is below twice the radius, the segment clamps to
// 0 and the capsule becomes a sphere.
void CapsuleCollider::WorldSize(const Vec3& scale, float& r, float& halfSegment) const {
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = radius * across;
    halfSegment = std::max(0.0f, height * along * 0.5f - r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    float r = 0;
    float half = 0;
    WorldSize(scale, r, half);
    if (!(r > kSmallest)) return nullptr;
    // Bullet has one capsule class per axis, and its height is the distance between the end-sphere
    // centres, hence 2 * half.
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, 2 * half);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
        default:
            return std::make_unique<btCapsuleShape>(r, 2 * half);
    }
}

bool CapsuleCollider::TouchesSphere(const Vec3& point, float queryRadius, const Vec3& scale) const {
    float r = 0;
    float half = 0;
    WorldSize(scale, r, half);
    // The segment runs through the origin along `axis`, so the nearest point is zero on the other
    // two axes.
    Vec3 nearest(0.0f);
    nearest[axis] = std::clamp(point[axis], -half, half);
    const Vec3 d = point - nearest;
    const float reach = r + queryRadius;
    return glm::dot(d, d) <= reach * reach;
}

}  // namespace petri::engine
