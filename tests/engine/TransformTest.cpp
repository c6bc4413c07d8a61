/*
 * Builds small parent-child chains of game objects and checks what Transform answers once
 * something on the chain has changed. The plain cases work out the expected position, turn or
 * scale by hand, while the parameterised suite compares a chain that was read before a change with
 * an identical one built after it, bit for bit. The change stamp is tested apart from the poses:
 * it has to grow when an ancestor moves and stay put otherwise. GameObject::Create is given no
 * engine, so both fixtures hold an Engine member that lives around each test body.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cstring>
#include <ostream>
#include <string>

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

    std::uint64_t last = t.ChangeStamp();
    // Each call moves last forward, so an expectation covers only what happened since the previous
    // call. Calling it an extra time would swallow a change that the next check is meant to see.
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
    // grand is now outside the chain, which runs child, parent, other, so moving it must leave the
    // stamp exactly where the last call found it.
    grand->GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_FALSE(grew()) << "the old grandparent no longer counts";
}

TEST_F(TransformTest, WorldPoseFollowsParentsAndReparentingCanKeepIt) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its offset: 10 + 2 * 1 = 12. Small whole numbers are exact
    // in float, which is why this test can compare with EXPECT_EQ.
    EXPECT_EQ(child->GetTransform().Position(), Vec3(12, 0, 0));

    // With true the world pose is kept, so the local values have to absorb what the parent
    // contributed: position 12 and scale 2 instead of 1 and 1.
    child->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(child->GetTransform().Position(), Vec3(12, 0, 0));
    EXPECT_EQ(child->GetTransform().LocalScale(), Vec3(2, 2, 2));

    child->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(12, 0, 0)) << "local values kept";
    // The kept local 12 now goes through the parent again: 10 + 2 * 12 = 34.
    EXPECT_EQ(child->GetTransform().Position(), Vec3(34, 0, 0));
}

// Quarter turns built from a float pi leave small rounding errors, so each component may differ by
// up to 1e-5. The label tells apart the many calls made from one test.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// A child that keeps its world rotation rides on a turned, moved and scaled parent: it is
// placed and scaled as any child, turned by its own rotation alone, in every world query
// and in the matrix it is drawn with, and so are its own children.
TEST_F(TransformTest, AChildThatKeepsItsWorldRotationIsPlacedButNotTurnedByItsParent) {
    // quarterZ takes +X to +Y and quarterX takes +Y to +Z. Using two different axes makes the
    // parent's turn visible if it leaks into the child's.
    const Quat quarterZ = glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1));
    const Quat quarterX = glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0));
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(quarterZ);
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Transform& t = child->GetTransform();
    t.SetLocalPosition({1, 0, 0});
    // The world rotation is set while the child still follows its turned parent, so the local
    // rotation differs from it at this point. Switching the mode on must then convert the stored
    // value, not just reinterpret it.
    t.SetRotation(quarterX);
    t.SetKeepsWorldRotation(true);
    ExpectNear(t.Rotation() * Vec3(0, 1, 0), quarterX * Vec3(0, 1, 0),
               "switching it on keeps the world rotation");
    // Local (1, 0, 0) is scaled to (2, 0, 0), turned by quarterZ to (0, 2, 0) and moved by 10
    // along X, giving (10, 2, 0).
    ExpectNear(t.Position(), Vec3(10, 2, 0), "placed by the turned, scaled parent");

    // The parent turns on: the child's place follows, its turn does not.
    parent->GetTransform().SetLocalRotation(quarterZ * quarterZ);
    // Two quarter turns make a half turn, so (2, 0, 0) becomes (-2, 0, 0) and the sum is 10 - 2 =
    // 8.
    ExpectNear(t.Position(), Vec3(8, 0, 0), "placed by the parent's new turn");
    ExpectNear(t.Forward(), quarterX * Vec3(0, 0, 1), "its own turn only");
    const Mat4 drawn = t.LocalToWorld();
    ExpectNear(Vec3(drawn * Vec4(0, 0, 0, 1)), t.Position(), "drawn where it is");
    // A w of 0 leaves the translation out, so this reads only turn and scale: (0, 1, 0) must come
    // out as (0, 0, 2). The check above uses w of 1 to read the place.
    ExpectNear(Vec3(drawn * Vec4(0, 1, 0, 0)), quarterX * Vec3(0, 2, 0),
               "drawn with its own turn and the parent's scale");
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({0.5f, 1, 2})), Vec3(0.5f, 1, 2),
               "points go there and back");

    GameObject* grandchild = GameObject::Create("grandchild", &t);
    grandchild->GetTransform().SetLocalPosition({0, 1, 0});
    // The child's own turn carries the grandchild's offset to (0, 0, 2), so it sits at (8, 0, 2).
    // The parent's half turn must not enter a second time.
    ExpectNear(grandchild->GetTransform().Position(), t.Position() + quarterX * Vec3(0, 2, 0),
               "its children hang from its own turn");
    ExpectNear(grandchild->GetTransform().Forward(), t.Forward(), "and turn with it");

    t.SetRotation(quarterZ);
    // Exact equality holds because in this mode the local rotation is the world rotation itself,
    // with no parent inverse multiplied in.
    EXPECT_EQ(t.LocalRotation(), quarterZ) << "a world rotation set is held as it is";
    t.SetParent(nullptr, true);
    ExpectNear(t.Forward(), quarterZ * Vec3(0, 0, 1), "re-parenting keeps the world turn");

    // Switched off again, the child turns with its parent once more.
    t.SetParent(&parent->GetTransform(), true);
    t.SetKeepsWorldRotation(false);
    ExpectNear(t.Forward(), quarterZ * Vec3(0, 0, 1), "switching it off keeps the turn");
    // Quat takes w first, so this is the identity. The child's world turn is then just its local
    // one, which was fixed as the inverse of the parent's half turn times quarterZ when the mode
    // was switched off.
    parent->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    ExpectNear(t.Forward(), glm::inverse(quarterZ * quarterZ) * quarterZ * Vec3(0, 0, 1),
               "and it turns with the parent again");
}

// A transform with children keeps its world matrix between reads. Whatever changes on
// its chain, what it gives afterwards must be exactly what a chain never read before
// gives after the same change.
struct Chain {
    // A second root beside grand > parent > child > leaf, there for the case that moves parent
    // away from grand.
    GameObject* other;
    GameObject* grand;
    GameObject* parent;
    GameObject* child;
    GameObject* leaf;
};

// The cache test calls this twice and expects bit-equal results, so it must stay deterministic:
// same literals, same order, and no world value read along the way.
Chain MakeChain() {
    Chain c;
    c.other = GameObject::Create("other");
    c.other->GetTransform().SetLocalPosition({-3, 1, 2});
    c.other->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3))));
    c.grand = GameObject::Create("grand");
    c.grand->GetTransform().SetLocalPosition({5, -2, 1});
    c.grand->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    c.parent = GameObject::Create("parent", &c.grand->GetTransform());
    c.parent->GetTransform().SetLocalRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1)));
    c.parent->GetTransform().SetLocalPosition({0.5f, 0.25f, 0});
    c.child = GameObject::Create("child", &c.parent->GetTransform());
    c.child->GetTransform().SetLocalPosition({1, 2, 3});
    c.leaf = GameObject::Create("leaf", &c.child->GetTransform());
    c.leaf->GetTransform().SetLocalPosition({0.1f, -0.2f, 0.3f});
    return c;
}

// Compares raw bytes, which is stricter than ==: 0 and -0 count as different. A kept matrix must
// equal a recomputed one, not merely come close.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct ChainChange {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Taking the
    // chain as an argument lets the same change run on both chains.
    void (*apply)(Chain&);
};

// GoogleTest finds this by argument lookup and prints the case name in place of the struct's
// bytes.
void PrintTo(const ChainChange& c, std::ostream* os) { *os << c.name; }

// Every entry must move the leaf, as the test checks; ChildScaled, for one, turns the leaf's
// offset from (0.1, -0.2, 0.3) into (0.2, -0.1, 0.3). Names become test names, so keep them unique
// and limited to letters and digits.
const ChainChange kChainChanges[] = {
    {"GrandparentMoved", [](Chain& c) { c.grand->GetTransform().SetLocalPosition({4, 4, 4}); }},
    {"ParentTurned",
     [](Chain& c) { c.parent->GetTransform().SetLocalRotation(glm::angleAxis(1.1f, Vec3(1, 0, 0))); }},
    {"ChildScaled", [](Chain& c) { c.child->GetTransform().SetLocalScale({2, 0.5f, 1}); }},
    {"GrandparentTurnedUnderAChildKeepingItsRotation",
     [](Chain& c) {
         c.child->GetTransform().SetKeepsWorldRotation(true);
         c.grand->GetTransform().SetLocalRotation(glm::angleAxis(0.9f, Vec3(0, 1, 0)));
     }},
    {"ParentMovedUnderAnotherRoot",
     [](Chain& c) { c.parent->GetTransform().SetParent(&c.other->GetTransform()); }},
    {"ChildLeftItsParent", [](Chain& c) { c.child->GetTransform().SetParent(nullptr); }},
    {"GrandparentMovedTwice",
     [](Chain& c) {
         // The read between the two moves lets matrices be refreshed for the first one, so the
         // second has to be noticed on its own.
         c.grand->GetTransform().SetLocalPosition({1, 1, 1});
         (void)c.leaf->GetTransform().Position();
         c.grand->GetTransform().SetLocalPosition({2, 1, 1});
     }},
};

class TransformCacheTest : public ::testing::TestWithParam<ChainChange> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

TEST_P(TransformCacheTest, AMatrixReadBeforeAChangeIsNotReusedAfterIt) {
    Chain read = MakeChain();
    const Vec3 before = read.leaf->GetTransform().Position();
    // Reads every level so that any matrix worth keeping has been computed before the change is
    // applied.
    for (GameObject* go : {read.grand, read.parent, read.child, read.leaf})
        (void)go->GetTransform().LocalToWorld();
    GetParam().apply(read);
    Chain fresh = MakeChain();
    GetParam().apply(fresh);
    // Guards the case itself: if the leaf stayed put, an outdated matrix would pass the
    // comparisons below.
    EXPECT_FALSE(SameBits(read.leaf->GetTransform().Position(), before)) << "the case moves the leaf";
    EXPECT_TRUE(SameBits(read.leaf->GetTransform().Position(), fresh.leaf->GetTransform().Position()));
    EXPECT_TRUE(SameBits(read.leaf->GetTransform().LocalToWorld(), fresh.leaf->GetTransform().LocalToWorld()));
    EXPECT_TRUE(SameBits(read.child->GetTransform().LocalToWorld(), fresh.child->GetTransform().LocalToWorld()));
    EXPECT_TRUE(SameBits(read.parent->GetTransform().LocalToWorld(), fresh.parent->GetTransform().LocalToWorld()));
    // Read again: the kept matrices give the same.
    EXPECT_TRUE(SameBits(read.leaf->GetTransform().Position(), fresh.leaf->GetTransform().Position()));
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest, ::testing::ValuesIn(kChainChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ReparentingUnderADescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    // b already hangs from a, so accepting this would close a loop with no root. The refusal must
    // leave both existing links as they were and say so in the log.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
    EXPECT_TRUE(Log::Contains("SetParent refused"));
}

}  // namespace
