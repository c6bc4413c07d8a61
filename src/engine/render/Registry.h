#pragma once
// Lists of the enabled renderers, lights and cameras, so that drawing a frame does not
// walk the whole scene. Components add themselves in OnEnable and leave in OnDisable.

#include <algorithm>
#include <vector>

namespace petri::engine::detail {

template <class T>
class ComponentRegistry {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) {
        auto& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
};

}  // namespace petri::engine::detail
