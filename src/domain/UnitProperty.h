#pragma once
// One unit design, or the traits of one living unit or spore.
//
// A plain value: copying it copies every field, so each unit, spore, library item and
// selection entry owns its own record. The field names are the member names of the unit
// file and the declaration order is the member order there; do not reorder.
#include <cstdint>
#include <optional>
#include <string>

#include "domain/Enumerations.h"
#include "engine/core/Math.h"

namespace petri {

struct UnitProperty {
    /// The design's identity (decimal digits). Offspring keep it, so descendants count as
    /// their parent's design. Unset (null) and empty are different values.
    std::optional<std::string> id;
    /// Display name typed in the designer.
    std::optional<std::string> name;
    UnitType type = UnitType::Bacteria;
    UnitMoveType moveType = UnitMoveType::Light;
    /// Signal given off; the unit is drawn in its colour.
    UnitSignal smellType = UnitSignal::Alpha;
    /// Signal hunted.
    UnitSignal huntType = UnitSignal::Alpha;
    Interaction attackType = Interaction::Destruction;
    Messaging messageType = Messaging::Acceleration;
    Nutrient energyType = Nutrient::Aerobic;
    Reproduction splitType = Reproduction::BinaryFission;
    /// Free text carried along; nothing interprets it.
    std::optional<std::string> modelType;
    /// Colour of smellType when the design was saved: x = red, y = green, z = blue, 0..1.
    engine::Vec3 color{0.0f, 0.0f, 0.0f};
    /// Body scale on all three axes.
    float size = 0.0f;
    float initialHealthPoint = 0.0f;
    float initialEnergy = 0.0f;
    float healthPoint = 0.0f;
    float energy = 0.0f;
    /// Health taken by one Destruction attack.
    float attackPoint = 0.0f;
    /// Health per second lost by a poisoned victim.
    float poisoningPoint = 0.0f;
    /// Seconds a poison dose lasts.
    float poisoningTime = 0.0f;
    /// Chance in percent to shrug off an attack, a poison dose or an infection.
    float immunity = 0.0f;
    float metabolism = 0.0f;
    /// Health lost per second of life.
    float weakness = 0.0f;
    /// Age in seconds at which the unit matures.
    float maturityAge = 0.0f;
    /// Mutation chance in percent stored with the design.
    float mutationRate = 0.0f;
    /// Seconds lived.
    float age = 0.0f;
    float maxSpeed = 0.0f;
    /// Body model in the library's model list for `type`.
    std::int32_t modelIndex = 0;
    /// Body model in the simulation's model list for `type`.
    std::int32_t unitIndex = 0;
    bool infected = false;
    bool speak = false;
    /// Mating sex of a spore; a unit with sex set does not reproduce on its own.
    bool sex = false;
    /// Leaving play (reproducing or dying): no further updates or contacts.
    bool endLife = false;
    bool dead = false;
    bool maturity = false;
    /// A virus host: when it dies, the virus it carries spawns.
    bool isHost = false;
    /// Finished growing in after spawning.
    bool initialized = false;

    bool operator==(const UnitProperty&) const = default;
};

}  // namespace petri
