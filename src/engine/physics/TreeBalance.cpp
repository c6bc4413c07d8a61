#include "engine/physics/TreeBalance.h"

#include <vector>

namespace petri::engine {
namespace {

// Leaves in left-to-right order and every internal node, without recursion: a chain can
// be as deep as the tree has leaves.
void Collect(btDbvtNode* root, std::vector<btDbvtNode*>& leaves,
             std::vector<btDbvtNode*>& internals) {
    std::vector<btDbvtNode*> stack{root};
    while (!stack.empty()) {
        btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isleaf()) {
            leaves.push_back(node);
            continue;
        }
        internals.push_back(node);
        stack.push_back(node->childs[1]);  // the left child is walked first
        stack.push_back(node->childs[0]);
    }
}

// A balanced subtree over leaves[first, last), its internal nodes taken from `pool`.
btDbvtNode* Build(const std::vector<btDbvtNode*>& leaves, std::size_t first, std::size_t last,
                  std::vector<btDbvtNode*>& pool, btDbvtNode* parent) {
    if (last - first == 1) {
        btDbvtNode* leaf = leaves[first];
        leaf->parent = parent;
        return leaf;
    }
    btDbvtNode* node = pool.back();
    pool.pop_back();
    const std::size_t middle = first + (last - first) / 2;
    node->parent = parent;
    node->childs[0] = Build(leaves, first, middle, pool, node);
    node->childs[1] = Build(leaves, middle, last, pool, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

int BalancedDepth(int leaves) {
    int depth = 1;
    for (int width = 1; width < leaves; width *= 2) ++depth;
    return depth;
}

}  // namespace

int TreeDepth(const btDbvt& tree) { return tree.m_root ? btDbvt::maxdepth(tree.m_root) : 0; }

bool BalanceKeepingLeafOrder(btDbvt& tree) {
    if (!tree.m_root || TreeDepth(tree) <= BalancedDepth(tree.m_leaves)) return false;
    std::vector<btDbvtNode*> leaves;
    std::vector<btDbvtNode*> internals;
    Collect(tree.m_root, leaves, internals);
    tree.m_root = Build(leaves, 0, leaves.size(), internals, nullptr);
    return true;
}

}  // namespace petri::engine
