#pragma once
// Which broadphase a physics world finds overlapping boxes with.

namespace petri::engine {

/// Bullet's tree of boxes, or a grid rebuilt every step (GridBroadphase), made for a crowd
/// of near-equal moving bodies. Both find the same pairs; they list new ones in another
/// order, so a seeded run takes another course under each.
enum class BroadphaseKind { Tree, Grid };

/// The kind a new world gets.
inline constexpr BroadphaseKind kDefaultBroadphase = BroadphaseKind::Grid;

}  // namespace petri::engine
