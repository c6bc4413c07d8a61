/*
 * Turns a radius and an object's scale into a Bullet sphere. Setters that change a value report it
 * through ShapeChanged or RoleChanged; building, resizing and the overlap test share WorldRadius,
 * so they agree on the size.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {
// Below this a shape counts as not there yet.
constexpr float kSmallest = 1e-6f;
}  // namespace

void SphereCollider::SetRadius(float value) {
    if (!std::isfinite(value) || value < 0) {
        Log::Debug("SphereCollider.SetRadius: radius must be finite and >= 0");
        return;
    }
    if (value == radius) return;
    radius = value;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& value) {
    if (!std::isfinite(value.x + value.y + value.z)) {
        Log::Debug("SphereCollider.SetCenter: centre must be finite");
        return;
    }
    if (value == center) return;
    center = value;
    ShapeChanged();
}

void SphereCollider::SetEnclosure(bool value) {
    if (value == enclosure) return;
    enclosure = value;
    RoleChanged();
}

// The largest axis wins, so the shape stays round: radius 0.5 at scale (1, 3, 2) gives 1.5.
float SphereCollider::WorldRadius(const Vec3& scale) const {
    return radius * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    const float r = WorldRadius(scale);
    // Written as a negated comparison so that a NaN radius also yields no shape.
    if (!(r > kSmallest)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

bool SphereCollider::ResizeShape(btCollisionShape& shape, const Vec3& scale) const {
    const float r = WorldRadius(scale);
    // On false the shape is left untouched.
    if (!(r > kSmallest) || shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    static_cast<btSphereShape&>(shape).setUnscaledRadius(r);
    return true;
}

bool SphereCollider::TouchesSphere(const Vec3& point, float r, const Vec3& scale) const {
    const float reach = WorldRadius(scale) + r;
    return glm::dot(point, point) <= reach * reach;
}

}  // namespace petri::engine
