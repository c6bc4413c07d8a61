#include "engine/core/BlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

// The sanitizers' hooks, when the program is linked with their runtime (weak: null
// otherwise). This file may itself be built without them while the program has them (the
// fuzzing build instruments only the readers), so the test is made when the program runs.
//  - Freed blocks are poisoned, so a use after free is still caught in code that checks.
//  - The leak checker looks for pointers in the heap, stacks and globals only; the pools'
//    blocks hold pointers to heap memory (an object's strings, Bullet's own pools), so each
//    chunk in use is shown to it as a region to search.
extern "C" {
void __asan_poison_memory_region(void const volatile* addr, std::size_t size)
    __attribute__((weak));
void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size)
    __attribute__((weak));
void __lsan_register_root_region(const void* p, std::size_t size) __attribute__((weak));
void __lsan_unregister_root_region(const void* p, std::size_t size) __attribute__((weak));
}

namespace {

void Poison(const void* p, std::size_t n) {
    if (__asan_poison_memory_region) __asan_poison_memory_region(p, n);
}
void Unpoison(const void* p, std::size_t n) {
    if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(p, n);
}
void Watch(const void* p, std::size_t n) {
    if (__lsan_register_root_region) __lsan_register_root_region(p, n);
}
void Unwatch(const void* p, std::size_t n) {
    if (__lsan_unregister_root_region) __lsan_unregister_root_region(p, n);
}

}  // namespace

namespace petri::engine {

BlockPool::BlockPool(std::size_t grainBytes, std::size_t largest, std::size_t rangeBytes)
    : grain(grainBytes), classes(largest / grainBytes) {
    assert(grain >= sizeof(FreeBlock) && (grain & (grain - 1)) == 0);
    assert(classes >= 1 && classes <= kMaxClasses && largest % grain == 0);
#ifdef __EMSCRIPTEN__
    // WebAssembly cannot reserve address space: its mmap takes the bytes from the heap and
    // zero-fills them at once, which for a gigabyte's range cost the page two seconds of its
    // start and a gigabyte of the phone's memory. There the range comes from the heap as it
    // is (the pool never relies on zeroed blocks), held to a size a phone can spare.
    const std::size_t range = std::min(rangeBytes, kHeapRangeBytes) / kChunkBytes * kChunkBytes;
    void* region = range ? std::aligned_alloc(kChunkBytes, range) : nullptr;
    // Without the range every Allocate says no and the callers use the general heap.
    if (!region) return;
#else
    const std::size_t range = rangeBytes / kChunkBytes * kChunkBytes;
    void* region = range ? mmap(nullptr, range, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                         : MAP_FAILED;
    // Without the range every Allocate says no and the callers use the general heap.
    if (region == MAP_FAILED) return;
#endif
    base = static_cast<char*>(region);
    end = base + range;
    nextChunk = base;
    chunkClass.assign(range / kChunkBytes, 0);
}

BlockPool::~BlockPool() {
    if (!base) return;
    for (char* chunk = base; chunk != nextChunk; chunk += kChunkBytes)
        Unwatch(chunk, kChunkBytes);
#ifdef __EMSCRIPTEN__
    std::free(base);
#else
    munmap(base, static_cast<std::size_t>(end - base));
#endif
}

bool BlockPool::TakeChunk(std::size_t cls) {
    if (!base || nextChunk == end) return false;
    char* chunk = nextChunk;
    nextChunk += kChunkBytes;
    chunkClass[static_cast<std::size_t>(chunk - base) / kChunkBytes] =
        static_cast<std::uint8_t>(cls);
    fresh[cls] = chunk;
    freshEnd[cls] = chunk + (kChunkBytes / BlockBytes(cls)) * BlockBytes(cls);
    Poison(chunk, kChunkBytes);
    Watch(chunk, kChunkBytes);
    return true;
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    if (!base || size > classes * grain || alignment > grain) return nullptr;
    const std::size_t cls = (size - 1) / grain;
    std::lock_guard<std::mutex> lock(mutex);
    void* block = nullptr;
    if (FreeBlock* f = freeLists[cls]) {
        Unpoison(f, BlockBytes(cls));
        freeLists[cls] = f->next;
        block = f;
    } else if (fresh[cls] != freshEnd[cls] || TakeChunk(cls)) {
        block = fresh[cls];
        fresh[cls] += BlockBytes(cls);
        Unpoison(block, BlockBytes(cls));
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
    Poison(block, BlockBytes(cls));
}

std::size_t BlockPool::BytesInUse() const {
    std::lock_guard<std::mutex> lock(mutex);
    return inUse;
}

}  // namespace petri::engine
