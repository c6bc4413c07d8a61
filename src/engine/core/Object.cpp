#include "engine/core/Object.h"

namespace petri::engine {
namespace {

struct Entry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// Constant-initialised, so it exists before any object can be made and no call needs a
// first-use check: handles read it on every Get.
constinit Registry registry;

Registry& TheRegistry() { return registry; }

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.entries.size());
        r.entries.push_back({});
    }
    Entry& e = r.entries[slot];
    e.object = this;
    generation = e.generation;
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    Entry& e = r.entries[slot];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1;  // 0 is reserved for empty handles
    r.freeSlots.push_back(slot);
    --r.live;
}

Object* Object::Lookup(std::uint32_t slot, std::uint32_t generation) {
    Registry& r = TheRegistry();
    if (slot >= r.entries.size()) return nullptr;
    const Entry& e = r.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace petri::engine
