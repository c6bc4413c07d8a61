#pragma once
// Named delayed and repeating calls, and resumable routines, run once per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace petri::engine {

class Component;

/// Holds every pending call and routine. Owned by the Engine; components reach it
/// through their Invoke and StartCoroutine members.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void AddCall(Component& owner, const std::string& name, double due, float rate,
                 std::function<void()> call);
    void CancelCalls(const Component& owner, const std::string* name);
    bool HasCall(const Component& owner, const std::string& name) const;

    RoutineId AddRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineId id);
    void StopRoutines(const Component& owner);

    /// Runs calls that are due at game time `now`, then routines that are due.
    void Run(double now, std::uint64_t frame);
    /// Drops everything (engine teardown).
    void Clear();

    std::size_t PendingCalls() const;
    std::size_t RunningRoutines() const;

private:
    struct Call {
        Handle<Component> owner;
        const Component* ownerKey = nullptr;
        std::string name;
        double due = 0;
        float rate = 0;  // 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Handle<Component> owner;
        const Component* ownerKey = nullptr;
        RoutineId id = 0;
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
    };
    void Resume(RoutineEntry& entry);
    static bool IsDue(const Routine::promise_type& p, double now, std::uint64_t frame);

    std::vector<Call> calls;
    std::vector<RoutineEntry> routines;
    RoutineId nextId = 1;
    double lastNow = 0;
    std::uint64_t lastFrame = 0;
};

}  // namespace petri::engine
