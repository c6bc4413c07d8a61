#pragma once
// A list of listeners that a widget calls when something happens (click, value change).

#include <cstddef>
#include <functional>
#include <vector>

namespace petri::engine {

/// Listeners of one widget event, called in the order they were added. A listener may
/// add or remove listeners while it runs; the change takes effect from the next call.
///
///     button->onClick.AddListener([this] { Event_Click_Start(); });
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    /// Adds a listener; the id removes it again.
    ListenerId AddListener(Listener listener) {
        listeners.push_back({++lastId, std::move(listener)});
        return lastId;
    }
    /// Removes the listener with that id (unknown ids are ignored).
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    /// Calls every listener with the arguments.
    void Invoke(Args... args) const {
        // Copy: listeners may change the list (or destroy the widget) while we run.
        std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot)
            if (e.call) e.call(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

}  // namespace petri::engine
