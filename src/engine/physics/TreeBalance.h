#pragma once
// Rebalancing a Bullet bounding-volume tree without changing the order of its leaves.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace petri::engine {

/// Bullet files a collider that has stopped moving (walls, plates, zones) into the
/// broadphase's set of fixed proxies one insertion at a time; a ring of wall segments
/// ends up as a chain dozens of nodes deep whose upper boxes all cover the dish, and
/// every moving body walks that chain each step. This rebuilds `tree` as a balanced tree
/// over the same leaves, reusing its own internal nodes.
///
/// The leaves keep their left-to-right order, so any query walks the leaves it overlaps
/// in the same order as before, and pairs are found (and solved) in the same order.
/// Returns true when the tree was rebuilt (it was deeper than a balanced tree allows).
bool BalanceKeepingLeafOrder(btDbvt& tree);

/// Depth of the deepest leaf (a lone leaf has depth 1, an empty tree 0).
int TreeDepth(const btDbvt& tree);

}  // namespace petri::engine
