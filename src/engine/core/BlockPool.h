#pragma once
// Fixed-size blocks carved from one reserved address range, one size class per chunk.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace petri::engine {

/// Hands out blocks of up to `largest` bytes, rounded up to a multiple of `grain` (which is
/// also their alignment). Every chunk holds blocks of one size only, and a freed block is
/// the next one of its size to be handed out, so objects of one kind that are made and
/// dropped all the time stay packed together in memory instead of being spread over the
/// general heap among everything allocated between them.
///
/// The range is address space only (pages are taken as they are first used; in
/// WebAssembly, heap memory of at most kHeapRangeBytes). Past it, or
/// for a block too large or too strictly aligned, Allocate returns null and the caller uses
/// the general heap. Freed blocks are kept for reuse, never returned. Thread-safe.
/// In the sanitizer build freed blocks are poisoned, so a use after free is still caught.
class BlockPool {
public:
    BlockPool(std::size_t grain, std::size_t largest, std::size_t rangeBytes);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// A block of at least `size` bytes aligned to `alignment`, or null (see above).
    void* Allocate(std::size_t size, std::size_t alignment);
    /// Whether `block` lies in the pool's range (then only Free may release it).
    bool Owns(const void* block) const {
        const auto* b = static_cast<const char*>(block);
        return base && b >= base && b < end;
    }
    /// Returns a block this pool handed out.
    void Free(void* block);
    /// Frees `block` if it is one of the pool's; false (and nothing done) for any other.
    bool Release(void* block) {
        if (!Owns(block)) return false;
        Free(block);
        return true;
    }
    /// Bytes of blocks handed out and not yet freed.
    std::size_t BytesInUse() const;

    static constexpr std::size_t kChunkBytes = 64 * 1024;
    /// In WebAssembly, which has no address space to reserve, the most of a range taken
    /// from the heap (past it blocks come from the general heap, as past any range).
    static constexpr std::size_t kHeapRangeBytes = 32 * 1024 * 1024;
    static constexpr std::size_t kMaxClasses = 64;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    bool TakeChunk(std::size_t cls);
    std::size_t BlockBytes(std::size_t cls) const { return (cls + 1) * grain; }

    const std::size_t grain;
    const std::size_t classes;
    char* base = nullptr;
    char* end = nullptr;
    char* nextChunk = nullptr;
    mutable std::mutex mutex;
    std::array<FreeBlock*, kMaxClasses> freeLists{};
    std::array<char*, kMaxClasses> fresh{};     // next never-used block of the class's chunk
    std::array<char*, kMaxClasses> freshEnd{};  // end of that chunk's whole blocks
    std::vector<std::uint8_t> chunkClass;       // size class of each chunk handed out
    std::size_t inUse = 0;
};

}  // namespace petri::engine
