// The pools behind engine objects and Bullet's small blocks: blocks of one size packed in
// their own chunks, a freed block handed out first, and a plain "no" (so the caller uses
// the heap) for what the pool cannot hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace petri::engine;

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargest = 1024;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// One request and the block it should get. blockBytes is the size rounded up to whole grains of 64
// bytes, so 65 bytes take 128 and 200 take 256.
struct SizeCase {
    const char* name;
    std::size_t size;
    std::size_t alignment;
    std::size_t blockBytes;  // 0: refused
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class BlockPoolSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BlockPoolSizes, GivesAlignedDistinctBlocksOfTheRoundedSizeOrRefuses) {
    const SizeCase& c = GetParam();
    BlockPool pool(kGrain, kLargest, 4 * BlockPool::kChunkBytes);
    std::vector<char*> blocks;
    for (int i = 0; i < 40; ++i) {
        auto* p = static_cast<char*>(pool.Allocate(c.size, c.alignment));
        if (c.blockBytes == 0) {
            // A refusal must repeat on every try and leave nothing counted as in use.
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(pool.Owns(p));
        EXPECT_EQ(Address(p) % kGrain, 0u);
        // Each block is filled with its own number over the full requested size, so blocks that
        // overlap would spoil each other's first byte, which is checked below. An empty request
        // still gets a real block, so one byte is written there.
        std::memset(p, i, c.size == 0 ? 1 : c.size);
        blocks.push_back(p);
    }
    // Rounded sizes are counted, not requested ones: 40 requests of 65 bytes make 40 x 128 = 5120.
    // Refused sizes leave the list empty, and the sum is 0.
    EXPECT_EQ(pool.BytesInUse(), blocks.size() * c.blockBytes);
    // Packed: fresh blocks of one size follow each other.
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i] - blocks[i - 1], static_cast<std::ptrdiff_t>(c.blockBytes)) << i;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(blocks[i][0]), i) << "block " << i << " overwritten";
    for (char* p : blocks) pool.Free(p);
    EXPECT_EQ(pool.BytesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockPoolSizes,
    ::testing::Values(SizeCase{"Empty", 0, 8, 64}, SizeCase{"OneByte", 1, 8, 64},
                      SizeCase{"OneGrain", 64, 16, 64}, SizeCase{"JustPastAGrain", 65, 16, 128},
                      SizeCase{"CacheLineAligned", 200, 64, 256},
                      SizeCase{"Largest", kLargest, 16, kLargest},
                      SizeCase{"TooLarge", kLargest + 1, 16, 0},
                      SizeCase{"TooStrictlyAligned", 64, 128, 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(BlockPoolTest, AFreedBlockIsHandedOutFirstAndOnlyToItsOwnSize) {
    BlockPool pool(kGrain, kLargest, 4 * BlockPool::kChunkBytes);
    void* a = pool.Allocate(100, 8);
    void* b = pool.Allocate(100, 8);
    pool.Free(a);
    // 300 bytes round up to 320, a different class from the 128 that 100 bytes take, so the free
    // block must stay where it is.
    void* other = pool.Allocate(300, 8);
    EXPECT_NE(other, a) << "another size class must not take the freed block";
    EXPECT_EQ(pool.Allocate(120, 8), a) << "same class (128 bytes): the freed block first";
    pool.Free(a);
    pool.Free(b);
    pool.Free(other);
}

TEST(BlockPoolTest, AFullRangeRefusesAndBlocksFreedInItServeAgain) {
    BlockPool pool(kGrain, kLargest, 2 * BlockPool::kChunkBytes);  // two chunks
    // This single small block claims the first chunk for its size, which leaves one chunk for the
    // large blocks.
    void* small = pool.Allocate(64, 8);
    ASSERT_NE(small, nullptr);
    std::vector<void*> large;
    while (void* p = pool.Allocate(kLargest, 8)) large.push_back(p);
    EXPECT_EQ(large.size(), BlockPool::kChunkBytes / kLargest) << "the second chunk only";
    EXPECT_EQ(pool.Allocate(kLargest, 8), nullptr);
    // The first chunk still has room, but it belongs to 64-byte blocks and cannot serve another
    // size.
    EXPECT_EQ(pool.Allocate(128, 8), nullptr) << "no chunk left for a new size";
    pool.Free(large.back());
    EXPECT_EQ(pool.Allocate(kLargest, 8), large.back());
    for (void* p : large) pool.Free(p);
    pool.Free(small);
    // The vector itself lies on the stack, so its address is outside the pool's range.
    EXPECT_FALSE(pool.Owns(&large));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. The latter is tested
// in a nested condition, because a compiler that lacks it could not parse the call.
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif

// Pooled blocks bypass the sanitizer's own allocator; freed ones are poisoned so that a
// use after free is still caught where it checks.
TEST(BlockPoolDeathTest, AUseAfterFreeIsCaughtInTheSanitizerBuild) {
#ifdef POOL_TEST_ASAN
    BlockPool pool(kGrain, kLargest, 4 * BlockPool::kChunkBytes);
    // volatile keeps the compiler from dropping the read below, whose value nobody uses.
    auto* p = static_cast<volatile int*>(pool.Allocate(64, 8));
    ASSERT_NE(p, nullptr);
    *p = 1;
    pool.Free(const_cast<int*>(p));
    // The pool keeps the memory, so the sanitizer reports poisoned memory rather than a freed heap
    // block. The read happens in a child process, and the test itself goes on.
    EXPECT_DEATH((void)*p, "use-after-poison");
#else
    GTEST_SKIP() << "only the sanitizer build checks memory";
#endif
}

// Engine objects use such a pool: kinds made by the thousand sit together.
class Wide : public Component {
public:
    // The alignment of this member becomes that of the whole class, so the pool has to honour 64
    // bytes for the object too.
    alignas(64) float values[16] = {};
};
class Huge : public Component {
public:
    // This array alone makes the component larger than the object pool accepts, which sends it to
    // the heap.
    char bytes[8192] = {};
};

TEST(ObjectPoolTest, ObjectsAndComponentsComeFromThePoolsAlignedAndTooLargeOnesFromTheHeap) {
    Log::SetEcho(false);
    Engine engine;
    GameObject* go = GameObject::Create("pooled");
    Wide* wide = go->AddComponent<Wide>();
    Huge* huge = go->AddComponent<Huge>();
    EXPECT_TRUE(Object::Pooled(go));
    EXPECT_TRUE(Object::Pooled(&go->GetTransform()));
    EXPECT_TRUE(Object::Pooled(wide));
    EXPECT_EQ(Address(wide) % 64, 0u);
    EXPECT_EQ(Address(wide->values) % 64, 0u);
    EXPECT_FALSE(Object::Pooled(huge));
    // Touches the last byte, so a heap block that was too small would show up under the sanitizer.
    huge->bytes[8191] = 1;
    const std::size_t live = Object::LiveCount();
    Destroy(go);
    engine.Step(1.0f / 60);
    // The four are the game object, its Transform, Wide and Huge, so pooled and heap objects are
    // both released and counted.
    EXPECT_EQ(Object::LiveCount(), live - 4);
}

}  // namespace
