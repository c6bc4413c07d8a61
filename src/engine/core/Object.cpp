#include "engine/core/Object.h"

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

}  // namespace petri::engine
