#pragma once
// A small map that remembers the order in which keys were first added.
//
// The chosen designs of a run are walked by the spawner, the run controller and the
// population rows, and all three must see them in the same order: the order the player
// picked them. Removing a key keeps the order of the others. Lookups are linear, which is
// right for the handful of entries these maps hold.
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace petri {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    /// The value under key, added at the end with a default value when absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        entries.emplace_back(key, V{});
        return entries.back().second;
    }

    /// Sets the value under key; a new key goes at the end, an existing one keeps its place.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }

    /// Pointer to the value under key, or null. Valid until the map next changes.
    V* Find(const K& key) {
        for (auto& e : entries) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries) {
            if (e.first == key) return &e.second;
        }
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

    /// Removes key if present; returns whether it was.
    bool Remove(const K& key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }

    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    /// Keys in order (a copy, so callers may change the map while walking it).
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const auto& e : entries) keys.push_back(e.first);
        return keys;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries;
};

}  // namespace petri
