#pragma once
// Tallies of one run, for the headless report and for tests: what was born, what died
// and why, and what the dish did in between.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace petri {

/// Why a unit left play. Inferred by the run's observer from the unit's last state.
enum class DeathCause : std::uint8_t {
    Reproduced,  // split, mated or released its offspring
    Weakness,    // health ran out by age and weakening
    Attack,      // a Destruction hit took the last health
    Poison,      // a toxin dose took the last health
    Engulfed,    // swallowed by a larger unit
    Infected,    // a virus that entered its host
    Cleaned,     // the cleaning zone
    LeftDish,    // left the playable space
    Other,       // messages (Pyroptosis), Stop, anything else
    Count
};

/// Short lower-case name of a cause, as printed in the summary.
constexpr std::string_view DeathCauseName(DeathCause cause) {
    constexpr std::array<std::string_view, static_cast<std::size_t>(DeathCause::Count)> names{
        "reproduced", "weakness", "attack",    "poison", "engulfed",
        "infected",   "cleaned",  "left_dish", "other"};
    return names[static_cast<std::size_t>(cause)];
}

/// The units of one design in a run: made at the start, born since, switched off since.
/// initial + births - deaths is the number of that design's units in play.
struct DesignTally {
    std::int64_t initial = 0;
    std::int64_t births = 0;
    std::int64_t deaths = 0;
};

struct RunStats {
    /// Units made when the run began.
    std::int64_t initialUnits = 0;
    /// Offspring units created (splits, mating, virus release, spore fusion).
    std::int64_t births = 0;
    /// Units of this run switched off (taken off the population): the run's deaths.
    std::int64_t switchedOff = 0;
    /// The same three counts per design id.
    std::map<std::string, DesignTally> designs;
    /// The units switched off since an observer last took them (each by its component's
    /// slot and generation), so it can give each its cause. Kept short: beyond
    /// kMaxUnclaimed the rest are counted but not listed (their cause is "other").
    std::vector<std::uint64_t> unclaimedSwitchOffs;
    static constexpr std::size_t kMaxUnclaimed = 8192;
    std::int64_t sporesReleased = 0;
    std::int64_t sporesFused = 0;
    std::int64_t infections = 0;
    std::array<std::int64_t, static_cast<std::size_t>(DeathCause::Count)> deaths{};

    /// Where offspring appeared on the last few frames (frame number, local position):
    /// a parent that leaves play beside a birth has reproduced rather than died.
    struct Birth {
        std::uint64_t frame;
        engine::Vec3 place;
    };
    std::vector<Birth> recentBirths;

    void NoteBirth(std::uint64_t frame, const engine::Vec3& place) {
        std::erase_if(recentBirths, [frame](const Birth& b) { return b.frame + 2 < frame; });
        recentBirths.push_back({frame, place});
    }

    void NoteCreated(const std::string& design, bool initial) {
        DesignTally& d = designs[design];
        if (initial) {
            ++initialUnits;
            ++d.initial;
        } else {
            ++births;
            ++d.births;
        }
    }
    void NoteSwitchedOff(const std::string& design, std::uint64_t key) {
        ++switchedOff;
        ++designs[design].deaths;
        if (unclaimedSwitchOffs.size() < kMaxUnclaimed) unclaimedSwitchOffs.push_back(key);
    }

    void RecordDeath(DeathCause cause) { ++deaths[static_cast<std::size_t>(cause)]; }
    std::int64_t Deaths(DeathCause cause) const { return deaths[static_cast<std::size_t>(cause)]; }
    std::int64_t TotalDeaths() const {
        std::int64_t sum = 0;
        for (auto d : deaths) sum += d;
        return sum;
    }
};

}  // namespace petri
