#pragma once
// Where Bullet's own small objects live in memory.

#include <cstddef>

namespace petri::engine {

/// Bullet allocates its broadphase tree nodes, proxies and shapes one by one from the
/// general heap. In a dish where units are born and die every frame those blocks end up
/// scattered among the game's own objects, and every step walks them: the tree walk
/// alone is a fifth of a step, most of it waiting for memory. Once installed, Bullet's
/// blocks of up to 256 bytes come from pools of their own size, carved from one reserved
/// region, so its nodes and proxies sit next to each other whatever the game does between
/// their allocations. Larger blocks are laid out exactly as Bullet's default allocator lays
/// them out, so a block Bullet took before the pools were installed is freed correctly.
///
/// Process-wide and never uninstalled (blocks outlive any one world). Thread-safe.
class BulletMemory {
public:
    /// Routes Bullet's aligned allocations through the pools; later calls do nothing.
    static void Install();

    /// Whether `block` lies in the pools' region (for tests).
    static bool Pooled(const void* block);
    /// Bytes of pooled blocks handed out and not yet freed (for tests).
    static std::size_t PooledBytesInUse();

    /// Blocks up to this size (and alignment up to kPoolAlignment) are pooled.
    static constexpr std::size_t kLargestPooled = 256;
    static constexpr std::size_t kPoolAlignment = 16;
};

}  // namespace petri::engine
