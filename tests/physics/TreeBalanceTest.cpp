// Rebalancing the broadphase's resting set must shorten it without changing what a query
// finds or the order it finds it in (that order decides the order contacts are solved).

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/TreeBalance.h"

namespace petri::engine::test {
namespace {

// Leaves met by a query, in the order the broadphase meets them.
struct Recorder : btDbvt::ICollide {
    std::vector<const btDbvtNode*> met;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        met.push_back(a->isleaf() && a->data ? a : b);
    }
};

std::vector<const btDbvtNode*> LeavesInOrder(const btDbvtNode* node) {
    if (!node) return {};
    if (node->isleaf()) return {node};
    std::vector<const btDbvtNode*> left = LeavesInOrder(node->childs[0]);
    const std::vector<const btDbvtNode*> right = LeavesInOrder(node->childs[1]);
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Every internal box holds its children's, and every child points back at its parent.
void ExpectWellFormed(const btDbvtNode* node) {
    if (!node || node->isleaf()) return;
    for (const btDbvtNode* child : node->childs) {
        EXPECT_EQ(child->parent, node);
        EXPECT_TRUE(node->volume.Contain(child->volume));
        ExpectWellFormed(child);
    }
}

struct Ring {
    int segments;
};
void PrintTo(const Ring& c, std::ostream* os) { *os << c.segments << " segments"; }

class TreeBalanceTest : public ::testing::TestWithParam<Ring> {
protected:
    // A ring of wall boxes filed one by one, as Bullet files walls that come to rest.
    void FillRing(int segments) {
        for (int i = 0; i < segments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            const btVector3 c(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
            const btVector3 half(1.0f, 1.0f, 1.0f);
            tree.insert(btDbvtVolume::FromMM(c - half, c + half), &tags[i % 4]);
        }
    }
    // What a body at `centre` with the given reach meets.
    std::vector<const btDbvtNode*> Query(const btVector3& centre, float reach) {
        btDbvt probe;
        const btVector3 half(reach, reach, reach);
        probe.insert(btDbvtVolume::FromMM(centre - half, centre + half), &tags[0]);
        Recorder r;
        tree.collideTTpersistentStack(tree.m_root, probe.m_root, r);
        probe.clear();
        return r.met;
    }
    btDbvt tree;
    int tags[4] = {};
};

TEST_P(TreeBalanceTest, ShortensTheTreeAndKeepsEveryQueryAndItsOrder) {
    const int n = GetParam().segments;
    FillRing(n);
    const std::vector<const btDbvtNode*> before = LeavesInOrder(tree.m_root);
    const std::vector<btVector3> probes = {{10, 0, 0}, {0, 0, 10}, {-7, 0, -7}, {0, 0, 0}};
    const std::vector<float> reaches = {0.5f, 3.0f, 12.0f};
    std::vector<std::vector<const btDbvtNode*>> found;
    for (const btVector3& p : probes)
        for (float r : reaches) found.push_back(Query(p, r));

    const int depthBefore = TreeDepth(tree);
    BalanceKeepingLeafOrder(tree);

    int balanced = 1;
    for (int width = 1; width < n; width *= 2) ++balanced;
    // Filed one by one, a long ring is far deeper than it needs to be.
    if (n >= 50) {
        EXPECT_GT(depthBefore, balanced + 4);
    }
    EXPECT_LE(TreeDepth(tree), balanced);
    EXPECT_LE(TreeDepth(tree), depthBefore);
    EXPECT_EQ(tree.m_leaves, n);
    EXPECT_EQ(tree.m_root->parent, nullptr);
    EXPECT_EQ(LeavesInOrder(tree.m_root), before);
    ExpectWellFormed(tree.m_root);
    std::size_t k = 0;
    for (const btVector3& p : probes)
        for (float r : reaches) EXPECT_EQ(Query(p, r), found[k++]) << "probe " << k;

    // The tree stays usable by Bullet: remove a leaf, add one, and the boxes still hold.
    tree.remove(const_cast<btDbvtNode*>(before[static_cast<std::size_t>(n / 2)]));
    tree.insert(btDbvtVolume::FromCR(btVector3(0, 0, 0), 1.0f), &tags[1]);
    ExpectWellFormed(tree.m_root);
    EXPECT_EQ(tree.m_leaves, n);
}

INSTANTIATE_TEST_SUITE_P(Rings, TreeBalanceTest,
                         ::testing::Values(Ring{1}, Ring{2}, Ring{3}, Ring{50}, Ring{257}),
                         [](const ::testing::TestParamInfo<Ring>& info) {
                             return "Segments" + std::to_string(info.param.segments);
                         });

TEST(TreeBalance, LeavesAnAlreadyBalancedTreeAlone) {
    btDbvt tree;
    int tag = 0;
    for (int i = 0; i < 4; ++i)
        tree.insert(btDbvtVolume::FromCR(btVector3(static_cast<float>(i) * 5.0f, 0, 0), 1.0f), &tag);
    tree.optimizeTopDown();
    const btDbvtNode* root = tree.m_root;
    EXPECT_FALSE(BalanceKeepingLeafOrder(tree));
    EXPECT_EQ(tree.m_root, root);
    btDbvt empty;
    EXPECT_FALSE(BalanceKeepingLeafOrder(empty));
    EXPECT_EQ(TreeDepth(empty), 0);
    tree.clear();
}

}  // namespace
}  // namespace petri::engine::test
