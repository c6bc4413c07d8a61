/*
 * Keeps a box's size and centre and turns them into a Bullet shape or a sphere overlap test. The
 * setters refuse bad values, ignore unchanged ones and otherwise report through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {
constexpr float kSmallest = 1e-6f;
// Bullet's default collision margin, reduced for boxes thinner than it.
constexpr float kMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(const Vec3& value) {
    // One NaN or infinite component makes the whole sum non-finite, so a single test covers all
    // three.
    if (!std::isfinite(value.x + value.y + value.z) || value.x < 0 || value.y < 0 || value.z < 0) {
        Log::Debug("BoxCollider.SetSize: size must be finite and >= 0");
        return;
    }
    if (value == size) return;
    size = value;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& value) {
    if (!std::isfinite(value.x + value.y + value.z)) {
        Log::Debug("BoxCollider.SetCenter: centre must be finite");
        return;
    }
    if (value == center) return;
    center = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    const Vec3 half = size * scale * 0.5f;
    const float smallest = std::min({half.x, half.y, half.z});
    // Written as a negated comparison so that NaN also yields no shape.
    if (!(smallest > kSmallest)) return nullptr;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // A box whose smallest half edge is 0.05 gets a margin of 0.025 instead of 0.04.
    box->setMargin(std::min(kMargin, smallest * 0.5f));
    return box;
}

bool BoxCollider::TouchesSphere(const Vec3& point, float r, const Vec3& scale) const {
    const Vec3 half = size * scale * 0.5f;
    // A point inside the box clamps to itself, so its distance is zero and it touches.
    const Vec3 nearest = glm::clamp(point, -half, half);
    const Vec3 d = point - nearest;
    return glm::dot(d, d) <= r * r;
}

}  // namespace petri::engine
