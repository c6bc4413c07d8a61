#pragma once
// What the designer can store (a plain record, so the library and the command line can
// hold it without the designer): its name field's limit, the attacks and reproductions it
// offers for each type, and the models on each type's strip. A design from elsewhere (a
// share code) is brought to these rules before it is stored, so opening it in the designer
// and going back changes nothing.

#include <map>
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/UnitProperty.h"

namespace petri {

struct DesignRules {
    /// Longest name the field takes, in characters (code points); 0: no limit.
    int nameLimit = 0;
    std::map<UnitType, std::vector<Interaction>> attacks;
    std::map<UnitType, std::vector<Reproduction>> reproductions;
    /// For each type, the model number shown at each place of its strip.
    std::map<UnitType, std::vector<std::int32_t>> models;

    /// What Conform changed, one entry per rule.
    enum class Change { Name, Attack, Reproduction, Model, Colour };

    /// Brings `up` to what the designer would store for it: the name cut to the field's
    /// limit (an empty or unset name becomes "default"), an attack and a reproduction its
    /// type offers (the first offered when its own is not), a place on its type's strip
    /// (the nearest end when outside) with that place's model, and its signal's colour.
    /// Returns what was changed, in that order.
    std::vector<Change> Conform(UnitProperty& up) const;
};

}  // namespace petri
