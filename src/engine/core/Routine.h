#pragma once
// Resumable routines: C++20 coroutines that wait for game time or the next frame.
//
//   Routine DelayStart() {
//       co_await WaitForSeconds{2.0f};
//       ShowStart();
//   }
//   StartCoroutine(DelayStart());

#include <coroutine>
#include <cstdint>
#include <utility>

namespace petri::engine {

using RoutineId = std::uint64_t;

/// Suspends the routine until `seconds` of game time have passed (resumed in the
/// scheduled-calls phase of the first frame at or after that time, and never in the frame
/// that started the wait).
struct WaitForSeconds {
    float seconds = 0.0f;
};

/// Suspends the routine until the next frame.
struct NextFrame {};

/// The return type of a resumable routine. Owns the coroutine frame until it is handed
/// to Component::StartCoroutine, which transfers it to the scheduler.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;       // game time at which to resume
        std::uint64_t resumeFrame = 0;  // first frame in which it may resume
        bool waitFrame = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(handle, {}); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

}  // namespace petri::engine
