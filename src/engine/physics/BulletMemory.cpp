#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PETRI_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PETRI_ASAN 1
#endif
#ifdef PETRI_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace petri::engine {

namespace {

constexpr std::size_t kGrain = BulletMemory::kPoolAlignment;  // size classes step by this
constexpr std::size_t kClasses = BulletMemory::kLargestPooled / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;  // one size class per chunk
// Address space only: pages are taken as blocks are first used. Bullet's small blocks
// for a dish of thousands come to a few megabytes; past the region, blocks fall back to
// the general heap.
constexpr std::size_t kRegionBytes = std::size_t{256} << 20;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    char* base = nullptr;
    char* end = nullptr;
    char* nextChunk = nullptr;
    std::array<FreeBlock*, kClasses> freeLists{};
    std::array<char*, kClasses> fresh{};     // next never-used block of the class's chunk
    std::array<char*, kClasses> freshEnd{};  // end of that chunk's whole blocks
    std::vector<std::uint8_t> chunkClass;    // size class of each chunk handed out
    std::size_t inUse = 0;
    bool installed = false;
};

// Never destroyed: Bullet objects with static lifetime may free their blocks at exit.
Pools& ThePools() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * kGrain; }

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

void HeapFree(void* block) { std::free(reinterpret_cast<void**>(block)[-1]); }

bool InRegion(const Pools& p, const void* block) {
    const auto* b = static_cast<const char*>(block);
    return p.base && b >= p.base && b < p.end;
}

bool TakeChunk(Pools& p, std::size_t cls) {
    if (!p.base || p.nextChunk == p.end) return false;
    char* chunk = p.nextChunk;
    p.nextChunk += kChunkBytes;
    p.chunkClass[static_cast<std::size_t>(chunk - p.base) / kChunkBytes] =
        static_cast<std::uint8_t>(cls);
    p.fresh[cls] = chunk;
    p.freshEnd[cls] = chunk + (kChunkBytes / BlockBytes(cls)) * BlockBytes(cls);
    POISON(chunk, kChunkBytes);
    return true;
}

void* Allocate(std::size_t size, int alignment) {
    if (size == 0) size = 1;
    if (size <= BulletMemory::kLargestPooled && alignment <= static_cast<int>(kGrain)) {
        Pools& p = ThePools();
        const std::size_t cls = (size - 1) / kGrain;
        std::lock_guard<std::mutex> lock(p.mutex);
        void* block = nullptr;
        if (FreeBlock* f = p.freeLists[cls]) {
            UNPOISON(f, BlockBytes(cls));
            p.freeLists[cls] = f->next;
            block = f;
        } else if (p.fresh[cls] != p.freshEnd[cls] || TakeChunk(p, cls)) {
            block = p.fresh[cls];
            p.fresh[cls] += BlockBytes(cls);
            UNPOISON(block, BlockBytes(cls));
        }
        if (block) {
            p.inUse += BlockBytes(cls);
            return block;
        }
    }
    return HeapAlloc(size, alignment);
}

void Free(void* block) {
    if (!block) return;
    Pools& p = ThePools();
    if (!InRegion(p, block)) {
        HeapFree(block);
        return;
    }
    std::lock_guard<std::mutex> lock(p.mutex);
    const std::size_t cls =
        p.chunkClass[static_cast<std::size_t>(static_cast<char*>(block) - p.base) / kChunkBytes];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = p.freeLists[cls];
    p.freeLists[cls] = f;
    p.inUse -= BlockBytes(cls);
    POISON(block, BlockBytes(cls));
}

}  // namespace

void BulletMemory::Install() {
    Pools& p = ThePools();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.installed) return;
        p.installed = true;
        void* region = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region != MAP_FAILED) {
            p.base = static_cast<char*>(region);
            p.end = p.base + kRegionBytes;
            p.nextChunk = p.base;
            p.chunkClass.assign(kRegionBytes / kChunkBytes, 0);
        }
        // Without the region every block goes to the heap, laid out as Bullet's would be.
    }
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
}

bool BulletMemory::Installed() {
    Pools& p = ThePools();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.installed;
}

bool BulletMemory::Pooled(const void* block) { return InRegion(ThePools(), block); }

std::size_t BulletMemory::PooledBytesInUse() {
    Pools& p = ThePools();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.inUse;
}

}  // namespace petri::engine
