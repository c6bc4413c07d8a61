#pragma once
// A queue of raw input events that the InputSystem drains once per frame.

#include <deque>

#include "engine/input/InputEvent.h"

namespace petri::engine {

/// Where input comes from. The desktop backend pushes the window's events into the
/// active source as they arrive; tests and automation push scripted ones. Events pushed
/// during a frame are applied at the start of the next frame.
class InputSource {
public:
    virtual ~InputSource() = default;

    /// Queues one event. Safe to call at any time on the main thread.
    void Push(const InputEvent& event) { queue.push_back(event); }
    /// True when no event waits.
    bool Empty() const { return queue.empty(); }
    /// Called by the InputSystem once per frame before it drains the queue; a scripted
    /// source releases the events due in this frame here.
    virtual void BeginFrame() {}

    /// The queue (InputSystem internal).
    std::deque<InputEvent>& Queue() { return queue; }

private:
    std::deque<InputEvent> queue;
};

}  // namespace petri::engine
