#pragma once
// Identity for everything that can be destroyed while others still refer to it, and the
// generational handles that read as null once it is gone.

#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/Assert.h"

namespace petri::engine {

/// Base of every engine object (game objects and components). Each live object owns one
/// slot in a process-wide table; the slot's generation changes when the object dies, so a
/// stale handle can tell that its object is gone even if the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Slot and generation of this object; together they identify it for its lifetime.
    std::uint32_t Slot() const { return slot; }
    std::uint32_t Generation() const { return generation; }

    /// The live object in `slot` if its generation still matches, else null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        // Inline: every handle read comes here, tens of thousands of times a frame.
        if (slot >= slotTable.entries.size()) return nullptr;
        const SlotEntry& e = slotTable.entries[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    /// True while the object that took `slot` with this generation is alive. `slot` must
    /// be one the table has handed out (every handle's is): the table only ever grows, so
    /// no bounds test is needed.
    static bool IsCurrent(std::uint32_t slot, std::uint32_t generation) {
        return slotTable.entries.data()[slot].generation == generation;
    }
    /// Number of live engine objects (for leak checks in tests).
    static std::size_t LiveCount();

    // Objects and components are made and destroyed by the thousand in a full scene, and
    // every frame walks them. They come from pools by size (BlockPool), so objects of one
    // kind sit together in memory instead of among everything allocated between them.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::align_val_t alignment) noexcept;
    /// Whether `object` lives in the objects' pools (for tests).
    static bool Pooled(const void* object);

private:
    struct SlotEntry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct SlotTable {
        std::vector<SlotEntry> entries;
        std::vector<std::uint32_t> freeSlots;
        std::size_t live = 0;
    };
    // The process-wide slot table; constant-initialised (see Object.cpp), so it exists
    // before any object can be made and no read needs a first-use check.
    static SlotTable slotTable;

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

/// A weak reference to an engine object. Reads as null after the object is destroyed.
/// Holding one never keeps the object alive. Copyable, cheap, safe to keep anywhere.
///
/// The handle also keeps the object's address. A read checks the slot's generation and
/// then returns that address, so the processor can start loading the object while the
/// check is still waiting for the slot table: a chain of handles (a unit's behaviour, its
/// body, its model) costs one wait per link instead of two. The address is only returned
/// while the generation matches, that is while that very object is alive.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            // Qualified: a class of the game may well have a Slot() or Generation() of
            // its own (a design's place, a unit's generation) that would hide these.
            slot = object->Object::Slot();
            generation = object->Object::Generation();
            target = object;
        }
    }

    /// The object, or null when it has been destroyed (or the handle is empty).
    T* Get() const {
        // A branch rather than a select: the caller's loads through the address may then
        // run ahead of the check (see the class comment).
        if (__builtin_expect(generation != 0 && Object::IsCurrent(slot, generation), 1))
            return target;
        return nullptr;
    }
    /// Dereferencing needs a live object: test with `if (handle)` or use Get() first.
    T* operator->() const {
        T* object = Get();
        PETRI_ASSERT(object, "dereferenced an empty handle or one whose object was destroyed");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const {
        return slot == other.slot && generation == other.generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    /// True for a handle that never pointed at anything.
    bool IsEmpty() const { return generation == 0; }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    T* target = nullptr;
};

}  // namespace petri::engine
