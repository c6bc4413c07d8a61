/*
 * Checks how parent links affect change stamps and world poses, and which links are turned down.
 * Each test builds a small hierarchy, changes local values or parents, and reads the result back
 * at once without stepping a frame. The engine member is there because objects are created inside
 * a living engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace petri::engine;

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

TEST_F(TransformTest, ChangeStampGrowsWhenAnythingOnTheChainMoves) {
    GameObject* grand = GameObject::Create("grand");
    GameObject* parent = GameObject::Create("parent", &grand->GetTransform());
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    GameObject* other = GameObject::Create("other");
    Transform& t = child->GetTransform();

    // Taken after the hierarchy is built, so creating and linking the objects does not count as a
    // change.
    std::uint64_t last = t.ChangeStamp();
    // Moves last forward on each call, so a check covers just what happened since the previous
    // one.
    auto grew = [&] {
        std::uint64_t now = t.ChangeStamp();
        bool g = now > last;
        last = now;
        return g;
    };
    EXPECT_FALSE(grew()) << "reading alone changes nothing";
    grand->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(grew()) << "a grandparent moved";
    parent->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(grew()) << "the parent was scaled";
    // Moving an unrelated object first, then swapping the middle of the chain, must still
    // be seen even though the new ancestors were touched before.
    other->GetTransform().SetLocalPosition({0, 5, 0});
    parent->GetTransform().SetParent(&other->GetTransform());
    EXPECT_TRUE(grew()) << "the chain was re-parented";
    grand->GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_FALSE(grew()) << "the old grandparent no longer counts";
}

TEST_F(TransformTest, WorldPoseFollowsParentsAndReparentingCanKeepIt) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12.
    EXPECT_EQ(child->GetTransform().Position(), Vec3(12, 0, 0));

    child->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(child->GetTransform().Position(), Vec3(12, 0, 0));
    // With the parent gone, its scale of 2 has to move into the child's local scale for the world
    // pose to stay the same.
    EXPECT_EQ(child->GetTransform().LocalScale(), Vec3(2, 2, 2));

    child->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(12, 0, 0)) << "local values kept";
    // The local 12 is now read under the parent again: 10 + 2 * 12 = 34.
    EXPECT_EQ(child->GetTransform().Position(), Vec3(34, 0, 0));
}

TEST_F(TransformTest, ReparentingUnderADescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    // Accepting this would make a loop of a and b, and a walk up the parents would never reach a
    // root. Both links must stay as they were.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
    EXPECT_TRUE(Log::Contains("SetParent refused"));
}

}  // namespace
