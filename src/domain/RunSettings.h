#pragma once
// The settings a run in the dish is played with: the population cap and the chosen
// designs. The library gathers them when Play is pressed and leaves them in a slot that
// the dish's builder reads, so the cap has one home and one default.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "domain/OrderedMap.h"
#include "domain/UnitProperty.h"

namespace petri {

struct RunSettings {
    /// The cap of a run nobody chose one for: the library's first choice and the dish's own.
    static constexpr std::int32_t kDefaultPopulationCap = 150;

    /// Population cap of the run; half of it is spawned at the start, shared by the designs.
    std::int32_t populationCap = kDefaultPopulationCap;
    /// The chosen designs by id, in the order the player picked them (at most four).
    OrderedMap<std::string, UnitProperty> designs;
};

/// Where the library leaves the settings of the run it starts, for the dish's builder. It
/// stays empty until the library's Play; a dish loaded without it plays the current choice
/// of designs with the default cap.
using RunSettingsSlot = std::shared_ptr<std::optional<RunSettings>>;

}  // namespace petri
