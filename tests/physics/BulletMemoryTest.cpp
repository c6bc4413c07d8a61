// Bullet's small blocks come from pools of their own; every block, pooled or not and
// whoever laid it out, goes back the way it came.

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/physics/BulletMemory.h"

namespace petri::engine::test {
namespace {

// Checks which Bullet allocations come from the pools and that pooled and unpooled blocks are both
// returned correctly. The fixture installs the allocator before each test; blocks are then
// requested through Bullet's own btAlignedAlloc or by building a small world, and BulletMemory is
// asked where they came from. The pools and their byte count outlive a single test, so usage is
// compared with a value read at the start instead of with zero.
bool Aligned(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

class BulletMemoryTest : public ::testing::Test {
protected:
    // Runs before each test of the suites built on this fixture, so Install has to tolerate being
    // called again while the pools are already in place.
    void SetUp() override { BulletMemory::Install(); }
};

struct BlockCase {
    const char* name;
    std::size_t size;
    int alignment;
    // Whether the block is expected from a pool. Size alone does not decide it: 64 bytes aligned
    // to 64 are expected outside the pools, although larger blocks aligned to 16 are inside.
    bool pooled;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BulletMemoryBlocks : public BulletMemoryTest,
                           public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BulletMemoryBlocks, AreAlignedWritableAndFreedTheirOwnWay) {
    const BlockCase& c = GetParam();
    const std::size_t before = BulletMemory::PooledBytesInUse();
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) {
        void* p = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Aligned(p, static_cast<std::size_t>(c.alignment)));
        EXPECT_EQ(BulletMemory::Pooled(p), c.pooled);
        // Writes to the full requested size. A request for zero bytes must still give a distinct
        // block with room for at least one byte, hence the 1.
        std::memset(p, 0xA5, c.size == 0 ? 1 : c.size);
        blocks.push_back(p);
    }
    // No two live blocks overlap.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const auto* a = static_cast<const char*>(blocks[i]);
            const auto* b = static_cast<const char*>(blocks[j]);
            const std::size_t n = c.size == 0 ? 1 : c.size;
            // Two ranges are apart when one ends at or before the start of the other; blocks that
            // merely touch are fine.
            EXPECT_TRUE(a + n <= b || b + n <= a) << i << " and " << j;
        }
    if (c.pooled) {
        // A lower bound, since blocks may be rounded up to their size class: 64 blocks of 56 bytes
        // must count for at least 3584.
        EXPECT_GE(BulletMemory::PooledBytesInUse(), before + 64 * c.size);
    }
    for (void* p : blocks) btAlignedFree(p);
    EXPECT_EQ(BulletMemory::PooledBytesInUse(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BulletMemoryBlocks,
    ::testing::Values(BlockCase{"Empty", 0, 16, true}, BlockCase{"Tiny", 1, 16, true},
                      BlockCase{"TreeNodeSized", 56, 16, true},
                      BlockCase{"ProxySized", 96, 16, true},
                      BlockCase{"LargestPooled", BulletMemory::kLargestPooled, 16, true},
                      BlockCase{"OneBytePastThePools", BulletMemory::kLargestPooled + 1, 16,
                                false},
                      BlockCase{"Body", 720, 16, false},
                      BlockCase{"WideAlignment", 64, 64, false},
                      BlockCase{"Array", 64 * 1024, 16, false}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST_F(BulletMemoryTest, AFreedBlockIsTheNextOneOfItsSize) {
    void* a = btAlignedAlloc(48, 16);
    // This second block stays in use, so the address handed out next can only match the first one
    // by reuse.
    void* b = btAlignedAlloc(48, 16);
    btAlignedFree(a);
    void* c = btAlignedAlloc(40, 16);  // the same size class
    EXPECT_EQ(c, a);
    btAlignedFree(b);
    btAlignedFree(c);
}

// A block Bullet took with its default allocator before the pools were installed carries
// the address malloc gave just before it; freeing it now must hand that address back.
TEST_F(BulletMemoryTest, ABlockLaidOutByBulletsDefaultAllocatorIsFreedCorrectly) {
    constexpr std::size_t kAlign = 16;
    // Room for 64 usable bytes, the stored pointer and up to 15 bytes of padding, so the block
    // fits wherever malloc places it.
    char* real = static_cast<char*>(std::malloc(64 + sizeof(void*) + kAlign - 1));
    ASSERT_NE(real, nullptr);
    const auto start = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    // Rounds up to the next multiple of 16. With 8-byte pointers and malloc returning 0x1000,
    // start is 0x1008 and the block 0x1010, which leaves the slot at 0x1008 for the original
    // address.
    auto* block = reinterpret_cast<char*>((start + kAlign - 1) & ~(kAlign - 1));
    reinterpret_cast<void**>(block)[-1] = real;
    EXPECT_FALSE(BulletMemory::Pooled(block));
    btAlignedFree(block);  // a wrong free is caught by the sanitizer run
    btAlignedFree(nullptr);
}

// What the pools are for: a world's tree nodes, proxies and shapes sit in them.
TEST_F(BulletMemoryTest, AWorldsProxiesTreeNodesAndShapesArePooled) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    std::vector<btSphereShape*> shapes;
    std::vector<btRigidBody*> bodies;
    for (int i = 0; i < 20; ++i) {
        shapes.push_back(new btSphereShape(0.5f));
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back());
        info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i), 0, 0));
        bodies.push_back(new btRigidBody(info));
        world.addRigidBody(bodies.back());
    }
    world.stepSimulation(0.02f, 0, 0.02f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(BulletMemory::Pooled(shapes[static_cast<std::size_t>(i)])) << i;
        // The downcast is valid because this world uses btDbvtBroadphase, which creates its
        // proxies as btDbvtProxy.
        auto* proxy = static_cast<btDbvtProxy*>(bodies[static_cast<std::size_t>(i)]->getBroadphaseHandle());
        EXPECT_TRUE(BulletMemory::Pooled(proxy)) << i;
        EXPECT_TRUE(BulletMemory::Pooled(proxy->leaf)) << i;
    }
    EXPECT_TRUE(BulletMemory::Pooled(broadphase.m_sets[0].m_root));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The world and the body keep plain pointers, so the body leaves the world before it is
        // deleted, and its shape goes last.
        world.removeRigidBody(bodies[i]);
        delete bodies[i];
        delete shapes[i];
    }
}

}  // namespace
}  // namespace petri::engine::test
