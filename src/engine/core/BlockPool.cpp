#include "engine/core/BlockPool.h"

#include <sys/mman.h>

#include <cassert>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PETRI_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PETRI_POOL_ASAN 1
#endif
#ifdef PETRI_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace petri::engine {

BlockPool::BlockPool(std::size_t grainBytes, std::size_t largest, std::size_t rangeBytes)
    : grain(grainBytes), classes(largest / grainBytes) {
    assert(grain >= sizeof(FreeBlock) && (grain & (grain - 1)) == 0);
    assert(classes >= 1 && classes <= kMaxClasses && largest % grain == 0);
    const std::size_t range = rangeBytes / kChunkBytes * kChunkBytes;
    void* region = range ? mmap(nullptr, range, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                         : MAP_FAILED;
    // Without the range every Allocate says no and the callers use the general heap.
    if (region == MAP_FAILED) return;
    base = static_cast<char*>(region);
    end = base + range;
    nextChunk = base;
    chunkClass.assign(range / kChunkBytes, 0);
}

BlockPool::~BlockPool() {
    if (base) munmap(base, static_cast<std::size_t>(end - base));
}

bool BlockPool::TakeChunk(std::size_t cls) {
    if (!base || nextChunk == end) return false;
    char* chunk = nextChunk;
    nextChunk += kChunkBytes;
    chunkClass[static_cast<std::size_t>(chunk - base) / kChunkBytes] =
        static_cast<std::uint8_t>(cls);
    fresh[cls] = chunk;
    freshEnd[cls] = chunk + (kChunkBytes / BlockBytes(cls)) * BlockBytes(cls);
    POOL_POISON(chunk, kChunkBytes);
    return true;
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    if (!base || size > classes * grain || alignment > grain) return nullptr;
    const std::size_t cls = (size - 1) / grain;
    std::lock_guard<std::mutex> lock(mutex);
    void* block = nullptr;
    if (FreeBlock* f = freeLists[cls]) {
        POOL_UNPOISON(f, BlockBytes(cls));
        freeLists[cls] = f->next;
        block = f;
    } else if (fresh[cls] != freshEnd[cls] || TakeChunk(cls)) {
        block = fresh[cls];
        fresh[cls] += BlockBytes(cls);
        POOL_UNPOISON(block, BlockBytes(cls));
    }
    if (block) inUse += BlockBytes(cls);
    return block;
}

void BlockPool::Free(void* block) {
    assert(Owns(block));
    std::lock_guard<std::mutex> lock(mutex);
    const std::size_t cls =
        chunkClass[static_cast<std::size_t>(static_cast<char*>(block) - base) / kChunkBytes];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = freeLists[cls];
    freeLists[cls] = f;
    inUse -= BlockBytes(cls);
    POOL_POISON(block, BlockBytes(cls));
}

std::size_t BlockPool::BytesInUse() const {
    std::lock_guard<std::mutex> lock(mutex);
    return inUse;
}

}  // namespace petri::engine
