#pragma once
// Which collider pairs the broadphase hands on to Bullet's narrowphase.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>

namespace petri::engine {

class Collider;

/// The pair rule of the physics world: the layer collision matrix (every layer pair
/// collides until told otherwise) and the rules of body kinds, so that pairs that can
/// never produce a contact or an event cost nothing after the broadphase.
class PairFilter final : public btOverlapFilterCallback {
public:
    PairFilter();

    /// Whether two colliders may touch at all: both have a size, they belong to different
    /// objects and bodies, at least one is dynamic (or a trigger meets a non-static body),
    /// and their layers collide.
    bool ShouldPair(const Collider& a, const Collider& b) const;
    /// ShouldPair without the rule that an enclosing volume pairs with nothing in the
    /// broadphase (the world tests those pairs itself).
    bool MayTouch(const Collider& a, const Collider& b) const;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    /// Sets whether layers a and b (0..31, checked by the caller) ignore each other.
    /// Returns false when nothing changed.
    bool SetIgnore(int a, int b, bool ignore);
    bool GetIgnore(int a, int b) const { return (layerMasks[a] & (1u << b)) == 0; }
    /// True while no layer pair is ignored (layer changes then need no re-pairing).
    bool AllLayersCollide() const { return allLayersCollide; }

    /// Broadphase group bit of a body's proxy when the body is dynamic, has a solid
    /// collider and is the only body on its object. Two such proxies may always touch
    /// while no layer pair is ignored, which the filter then tells from the proxies alone:
    /// the colliders behind them are two scattered loads away, and in a full dish this is
    /// nearly every pair the broadphase meets. (Bullet's own groups use the low bits.)
    static constexpr int kPlainBody = 1 << 10;

    // Values of Collider::kind.
    static constexpr std::uint8_t kStatic = 0;
    static constexpr std::uint8_t kKinematic = 1;
    static constexpr std::uint8_t kDynamic = 2;

private:
    std::array<std::uint32_t, 32> layerMasks{};
    bool allLayersCollide = true;
};

}  // namespace petri::engine
