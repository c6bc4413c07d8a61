#pragma once
// A small map that remembers the order of its keys the way the game's selection expects.
//
// The chosen designs of a run are walked by the spawner, the run controller and the
// population rows, and all three must see them in the same order: the order the player
// picked them. Removing a key keeps the order of the others and leaves its place free; a
// key added later takes the place freed most recently (so picking P, Q, R, dropping P and
// picking S walks S, Q, R). Lookups are linear, which is right for the handful of entries
// these maps hold.
#include <cassert>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace petri {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    /// Walks the live entries in place order.
    template <class Slots, class Value>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iter() = default;
        Iter(Slots* s, std::size_t i) : slots(s), index(i) { Skip(); }
        reference operator*() const { return *(*slots)[index]; }
        pointer operator->() const { return &*(*slots)[index]; }
        Iter& operator++() {
            ++index;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iter& o) const { return index == o.index; }

    private:
        void Skip() {
            while (slots && index < slots->size() && !(*slots)[index]) ++index;
        }
        Slots* slots = nullptr;
        std::size_t index = 0;
    };
    using iterator = Iter<std::vector<std::optional<Entry>>, Entry>;
    using const_iterator = Iter<const std::vector<std::optional<Entry>>, const Entry>;

    /// The value under key, added with a default value when absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Add(key, V{});
    }

    /// Sets the value under key; an existing key keeps its place, a new one takes the
    /// place freed most recently, or goes at the end.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    /// Pointer to the value under key, or null. Valid until the map next changes.
    V* Find(const K& key) {
        for (auto& e : slots)
            if (e && e->first == key) return &e->second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : slots)
            if (e && e->first == key) return &e->second;
        return nullptr;
    }

    /// The value under a key that must be present (asserts otherwise).
    V& At(const K& key) {
        V* v = Find(key);
        assert(v && "OrderedMap::At on a missing key");
        return *v;
    }
    const V& At(const K& key) const {
        const V* v = Find(key);
        assert(v && "OrderedMap::At on a missing key");
        return *v;
    }

    bool Contains(const K& key) const { return Find(key) != nullptr; }

    /// Removes key if present, freeing its place; returns whether it was there.
    bool Remove(const K& key) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] && slots[i]->first == key) {
                slots[i].reset();
                freed.push_back(i);
                --count;
                return true;
            }
        }
        return false;
    }

    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    void Clear() {
        slots.clear();
        freed.clear();
        count = 0;
    }

    /// Keys in order (a copy, so callers may change the map while walking it).
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(count);
        for (const auto& e : *this) keys.push_back(e.first);
        return keys;
    }

    iterator begin() { return iterator(&slots, 0); }
    iterator end() { return iterator(&slots, slots.size()); }
    const_iterator begin() const { return const_iterator(&slots, 0); }
    const_iterator end() const { return const_iterator(&slots, slots.size()); }

    /// Same entries in the same order.
    bool operator==(const OrderedMap& o) const {
        if (count != o.count) return false;
        auto a = begin();
        auto b = o.begin();
        for (; a != end(); ++a, ++b)
            if (!(*a == *b)) return false;
        return true;
    }

private:
    V& Add(const K& key, V value) {
        ++count;
        if (!freed.empty()) {
            const std::size_t i = freed.back();
            freed.pop_back();
            slots[i].emplace(key, std::move(value));
            return slots[i]->second;
        }
        slots.emplace_back(std::in_place, key, std::move(value));
        return slots.back()->second;
    }

    std::vector<std::optional<Entry>> slots;
    /// Freed places, the most recent last.
    std::vector<std::size_t> freed;
    std::size_t count = 0;
};

}  // namespace petri
