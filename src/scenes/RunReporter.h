#pragma once
// Starts a run from the command line and reports it: one line per simulated second with
// the population, the spores and each chosen design's live and mutation counts, and a
// closing summary of births, deaths by cause, infections, fusions and mutations.
//
// It also works out why each unit left play, from what the unit looked like on its last
// frames, so the summary can tell weakening from attacks, poison, engulfing and the rest.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "simulation/RunStats.h"

namespace petri {

class GameManager;
class MicroBehaviour;

class RunReporter : public engine::Component {
public:
    /// Presses Start on the reporter's first frame (a run started from the command line).
    bool autoStart = false;
    /// Prints the per-second table and, at the end, the summary (headless runs).
    bool printReport = false;

    void Start() override;
    void Update() override;

    /// The tallies of the run so far: births and deaths as the spawner counted them, the
    /// deaths' causes and the infections as worked out here.
    RunStats Stats() const;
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
        /// Why it is leaving, worked out on its last frame in play.
        std::optional<DeathCause> cause;
        std::uint64_t seenFrame = 0;
        std::uint32_t generation = 0;
    };
    // Gives the units the spawner saw switched off the causes worked out for them.
    void ClaimSwitchOffs(GameManager& gm);
    void Observe();
    Tracked& TrackedOf(const MicroBehaviour& mb, std::uint64_t frame);
    DeathCause Classify(MicroBehaviour& mb, const Tracked& t) const;

    // By the organism's object slot: looked up for every organism every frame.
    std::vector<Tracked> tracked;
    std::vector<MicroBehaviour*> organisms;  // this frame's, kept for its room
    RunStats stats;
    // The figures the summary shows, as of its last build: it is rebuilt only when one of
    // them changes (it is read once, when the run ends, but kept current every frame).
    using SummaryFigures = std::array<std::int64_t, 11 + static_cast<std::size_t>(DeathCause::Count)>;
    SummaryFigures FiguresOfSummary() const;
    SummaryFigures summaryFigures{};
    // Switch-offs of this run by the cause they were given.
    std::array<std::int64_t, static_cast<std::size_t>(DeathCause::Count)> causes{};
    double runClock = 0.0;
    int lastPrinted = 0;
    int runsToldAbout = 0;
    bool runSeen = false;
    static inline std::string lastSummary;
};

}  // namespace petri
