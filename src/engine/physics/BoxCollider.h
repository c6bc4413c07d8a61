#pragma once
// A box-shaped collider.

#include "engine/physics/Collider.h"

namespace petri::engine {

/// An oriented box of edge lengths `size` around `center` (object-local), scaled per axis
/// by the object's world scale.
class BoxCollider final : public Collider {
public:
    /// Edge lengths before scale (default 1, 1, 1). Negative or non-finite values are
    /// refused; a zero edge makes the box empty.
    const Vec3& GetSize() const { return size; }
    void SetSize(const Vec3& value);
    Vec3 GetCenter() const override { return center; }
    void SetCenter(const Vec3& value);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool TouchesSphere(const Vec3& point, float r, const Vec3& scale) const override;

private:
    Vec3 size{1.0f};
    Vec3 center{0.0f};
};

}  // namespace petri::engine
