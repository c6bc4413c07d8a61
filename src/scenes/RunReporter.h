#pragma once
// Starts a run from the command line and reports it: one line per simulated second with
// the population, the spores and each chosen design's live and mutation counts, and a
// closing summary of births, deaths by cause, infections, fusions and mutations.
//
// It also works out why each unit left play, from what the unit looked like on its last
// frames, so the summary can tell weakening from attacks, poison, engulfing and the rest.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "simulation/RunStats.h"

namespace petri {

class MicroBehaviour;

class RunReporter : public engine::Component {
public:
    /// Presses Start on the reporter's first frame (a run started from the command line).
    bool autoStart = false;
    /// Prints the per-second table and, at the end, the summary (headless runs).
    bool printReport = false;

    void Start() override;
    void Update() override;

    /// The tallies of the run so far (deaths inferred here, the rest from the spawner).
    const RunStats& Stats() const { return stats; }
    /// The report line of second `second`: "t=<s> population=<n> spores=<n>", then
    /// " <design name>=<live>/<mutations>" for each chosen design.
    std::string Line(int second) const;
    /// The summary text of the run (several lines, no trailing newline).
    std::string Summary() const;
    /// The last printing reporter's summary, kept after its scene is gone.
    static const std::string& LastSummary() { return lastSummary; }
    /// Forgets the last summary (a new process-like start, for tests).
    static void ClearLastSummary() { lastSummary.clear(); }

private:
    struct Tracked {
        float lastHealth = 0.0f;
        bool poisoned = false;
        bool hitHard = false;
        bool wasHost = false;
        bool classified = false;
        std::uint64_t seenFrame = 0;
        std::uint32_t generation = 0;
    };
    void Observe();
    Tracked& TrackedOf(const MicroBehaviour& mb, std::uint64_t frame);
    DeathCause Classify(MicroBehaviour& mb, const Tracked& t) const;

    // By the organism's object slot: looked up for every organism every frame.
    std::vector<Tracked> tracked;
    std::vector<MicroBehaviour*> organisms;  // this frame's, kept for its room
    RunStats stats;
    double runClock = 0.0;
    int lastPrinted = 0;
    bool runSeen = false;
    static inline std::string lastSummary;
};

}  // namespace petri
