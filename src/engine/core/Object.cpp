#include "engine/core/Object.h"

#include <cstddef>

#include "engine/core/BlockPool.h"

namespace petri::engine {

// Constant-initialised, so it exists before any object can be made and no call needs a
// first-use check: handles read it on every Get.
constinit Object::SlotTable Object::slotTable;

Object::Object() {
    SlotTable& r = slotTable;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.entries.size());
        r.entries.push_back({});
    }
    SlotEntry& e = r.entries[slot];
    e.object = this;
    generation = e.generation;
    ++r.live;
}

Object::~Object() {
    SlotTable& r = slotTable;
    SlotEntry& e = r.entries[slot];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1;  // 0 is reserved for empty handles
    r.freeSlots.push_back(slot);
    --r.live;
}

std::size_t Object::LiveCount() { return slotTable.live; }

namespace {

// Sizes step by a cache line, which is also the strictest alignment the engine's own
// types ask for. Address space only: pages are taken as objects first use them.
constexpr std::size_t kObjectGrain = 64;
constexpr std::size_t kLargestPooledObject = 4096;
constexpr std::size_t kObjectRangeBytes = std::size_t{1} << 30;

// Never destroyed: objects with static lifetime may be freed at exit.
BlockPool& ObjectPool() {
    static BlockPool* pool = new BlockPool(kObjectGrain, kLargestPooledObject, kObjectRangeBytes);
    return *pool;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (void* block = ObjectPool().Allocate(size, alignof(std::max_align_t))) return block;
    return ::operator new(size);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = ObjectPool().Allocate(size, static_cast<std::size_t>(alignment)))
        return block;
    return ::operator new(size, alignment);
}

void Object::operator delete(void* block) noexcept {
    if (block && !ObjectPool().Release(block)) ::operator delete(block);
}

void Object::operator delete(void* block, std::align_val_t alignment) noexcept {
    if (block && !ObjectPool().Release(block)) ::operator delete(block, alignment);
}

bool Object::Pooled(const void* object) { return ObjectPool().Owns(object); }

}  // namespace petri::engine
