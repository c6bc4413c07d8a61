#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/BlockPool.h"

namespace petri::engine {

namespace {

// Address space only. Bullet's small blocks for a dish of thousands come to a few
// megabytes; past the range, blocks fall back to the general heap.
constexpr std::size_t kRangeBytes = std::size_t{256} << 20;

// Never destroyed: Bullet objects with static lifetime may free their blocks at exit.
BlockPool& ThePool() {
    static BlockPool* pool =
        new BlockPool(BulletMemory::kPoolAlignment, BulletMemory::kLargestPooled, kRangeBytes);
    return *pool;
}

// Bullet's own layout for an aligned block: the address malloc returned is stored just
// before the aligned block.
void* HeapAlloc(std::size_t size, int alignment) {
    const std::size_t align =
        alignment > static_cast<int>(sizeof(void*)) ? static_cast<std::size_t>(alignment)
                                                    : sizeof(void*);
    auto* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
    if (!real) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    auto* block = reinterpret_cast<char*>((start + align - 1) & ~(align - 1));
    reinterpret_cast<void**>(block)[-1] = real;
    return block;
}

void* Allocate(std::size_t size, int alignment) {
    if (alignment > 0)
        if (void* block = ThePool().Allocate(size, static_cast<std::size_t>(alignment)))
            return block;
    return HeapAlloc(size, alignment);
}

void Free(void* block) {
    if (block && !ThePool().Release(block)) std::free(reinterpret_cast<void**>(block)[-1]);
}

}  // namespace

void BulletMemory::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&Allocate, &Free);
        return true;
    }();
    (void)installed;
}

bool BulletMemory::Pooled(const void* block) { return ThePool().Owns(block); }

std::size_t BulletMemory::PooledBytesInUse() { return ThePool().BytesInUse(); }

}  // namespace petri::engine
