#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace petri::engine {

// Waits are measured against the frame clock; the small tolerance keeps a wait of exactly
// N frames' worth of time from slipping a frame through float rounding.
constexpr double kTimeTolerance = 1e-6;

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Debug(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Debug("routine stopped by an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    waitFrame = false;
    resumeAt = Time::CurrentTime() + static_cast<double>(wait.seconds);
    // Even a wait of 0 (or less) gives up the rest of this frame, so a loop of waits can
    // never spin inside one frame.
    resumeFrame = Time::FrameCount() + 1;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    waitFrame = true;
    resumeFrame = Time::FrameCount() + 1;
    return {};
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::AddCall(Component& owner, const std::string& name, double due, float rate,
                        std::function<void()> call) {
    calls.push_back(
        Call{Handle<Component>(&owner), &owner, name, due, rate, std::move(call), false});
}

void Scheduler::CancelCalls(const Component& owner, const std::string* name) {
    for (auto& c : calls)
        if (c.ownerKey == &owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::HasCall(const Component& owner, const std::string& name) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && c.name == name && c.owner.Get();
    });
}

RoutineId Scheduler::AddRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = nextId++;
    routines.push_back(RoutineEntry{Handle<Component>(&owner), &owner, id, h, false, false});
    // Run at once up to the first wait.
    Resume(routines.back());
    return id;
}

void Scheduler::Resume(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    RoutineId id = entry.id;
    entry.running = true;
    h.resume();
    // The vector may have grown while the routine ran; find the entry again.
    auto it = std::find_if(routines.begin(), routines.end(),
                           [&](const RoutineEntry& e) { return e.id == id; });
    if (it == routines.end()) return;
    it->running = false;
    if (h.done() || it->cancelled) {
        h.destroy();
        it->handle = {};
        it->cancelled = true;
    }
}

void Scheduler::StopRoutine(const Component& owner, RoutineId id) {
    for (auto& r : routines) {
        if (r.ownerKey != &owner || r.id != id || r.cancelled) continue;
        r.cancelled = true;
        if (!r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& r : routines) {
        if (r.ownerKey != &owner || r.cancelled) continue;
        r.cancelled = true;
        if (!r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

bool Scheduler::IsDue(const Routine::promise_type& p, double now, std::uint64_t frame) {
    if (frame < p.resumeFrame) return false;
    return p.waitFrame || now + kTimeTolerance >= p.resumeAt;
}

void Scheduler::Run(double now, std::uint64_t frame) {
    lastNow = now;
    lastFrame = frame;
    // Calls: only those present when the phase began; a call added now waits a frame.
    std::size_t n = calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (calls[i].cancelled) continue;
        if (!calls[i].owner.Get()) {
            calls[i].cancelled = true;
            continue;
        }
        if (now + kTimeTolerance < calls[i].due) continue;
        std::function<void()> fn = calls[i].call;  // the vector may grow inside the call
        if (calls[i].rate > 0) {
            calls[i].due += calls[i].rate;
        } else {
            calls[i].cancelled = true;
        }
        fn();
    }
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.cancelled; }),
        calls.end());

    // Routines: resume each one that is due, once per frame at most.
    std::vector<RoutineId> due;
    for (auto& r : routines)
        if (!r.cancelled && r.handle && IsDue(r.handle.promise(), now, frame)) due.push_back(r.id);
    for (RoutineId id : due) {
        auto it = std::find_if(routines.begin(), routines.end(),
                               [&](const RoutineEntry& e) { return e.id == id; });
        if (it == routines.end() || it->cancelled || !it->handle) continue;
        if (!it->owner.Get()) {
            it->cancelled = true;
            continue;
        }
        Resume(*it);
    }
    for (auto& r : routines)
        if (r.cancelled && r.handle && !r.running) {
            r.handle.destroy();
            r.handle = {};
        }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const RoutineEntry& r) { return r.cancelled && !r.running; }),
                   routines.end());
}

void Scheduler::Clear() {
    calls.clear();
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
}

std::size_t Scheduler::PendingCalls() const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [](const Call& c) { return !c.cancelled; }));
}

std::size_t Scheduler::RunningRoutines() const {
    return static_cast<std::size_t>(std::count_if(
        routines.begin(), routines.end(), [](const RoutineEntry& r) { return !r.cancelled; }));
}

}  // namespace petri::engine
