#pragma once
// The design a player keeps from a unit in the dish: what the unit inherited, made into a
// plain new design as the designer's Create would make it, and the name it is kept under.

#include <cstdint>
#include <string>

#include "domain/UnitProperty.h"

namespace petri {

class KeptDesign {
public:
    /// The longest name a design can have (the designer's name field holds this many).
    static constexpr int kNameLimit = 24;

    /// A new design from `inherited`: its heritable fields (kinds, signals, choices, the
    /// traits with the initial health and energy, size, top speed, models and mutation
    /// rate) and otherwise a fresh record: health and energy at their initial values, age
    /// 0, every flag clear, the colour of its smell signal and no id yet.
    static UnitProperty Record(const UnitProperty& inherited, const std::string& name);

    /// "<design>-g<generation>": lower-case, the design part shortened so the whole fits
    /// the name limit (whole characters only). An empty design name gives "unit".
    static std::string Name(const std::string& designName, std::int32_t generation);
};

}  // namespace petri
