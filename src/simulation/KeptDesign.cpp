/*
 * Turns a unit's inherited properties into a storable design and composes a bounded name for it.
 * The two functions are independent: the record takes its name as given, so a caller wanting the
 * generation suffix builds the name first and passes it in.
 */
#include "simulation/KeptDesign.h"

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/ui/Utf8.h"

namespace petri {

UnitProperty KeptDesign::Record(const UnitProperty& inherited, const std::string& name) {
    // Start from an empty record and copy in only what is inherited, so no live state (an
    // infection, a virus inside, the age, the mating sex) can ride along into the design.
    UnitProperty out;
    out.name = name;
    out.type = inherited.type;
    out.moveType = inherited.moveType;
    out.smellType = inherited.smellType;
    out.huntType = inherited.huntType;
    out.attackType = inherited.attackType;
    out.messageType = inherited.messageType;
    out.energyType = inherited.energyType;
    out.splitType = inherited.splitType;
    out.modelType = inherited.modelType;
    out.size = inherited.size;
    out.maxSpeed = inherited.maxSpeed;
    out.initialHealthPoint = inherited.initialHealthPoint;
    out.initialEnergy = inherited.initialEnergy;
    // Current health and energy restart from the initial values, so a wounded or starving unit
    // still yields a full-strength design.
    out.healthPoint = inherited.initialHealthPoint;
    out.energy = inherited.initialEnergy;
    out.attackPoint = inherited.attackPoint;
    out.poisoningPoint = inherited.poisoningPoint;
    out.poisoningTime = inherited.poisoningTime;
    out.immunity = inherited.immunity;
    out.metabolism = inherited.metabolism;
    out.weakness = inherited.weakness;
    out.maturityAge = inherited.maturityAge;
    out.mutationRate = inherited.mutationRate;
    out.modelIndex = inherited.modelIndex;
    out.unitIndex = inherited.unitIndex;
    // Needs the smell type copied above; a signal without an entry in the table leaves the
    // record's default colour.
    if (auto c = DataCenter::unitSignalColor.find(out.smellType); c != DataCenter::unitSignalColor.end())
        out.color = engine::Vec3(c->second.r, c->second.g, c->second.b);
    return out;
}

std::string KeptDesign::Name(const std::string& designName, std::int32_t generation) {
    std::string base = designName.empty() ? std::string("unit") : designName;
    // Only ASCII capitals change, so the bytes of multi-byte characters pass through intact.
    std::transform(base.begin(), base.end(), base.begin(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    });
    const std::string suffix = "-g" + std::to_string(std::max(generation, 0));
    // Generation 12 gives "-g12", four characters, leaving 20 of the 24 for the base. Lengths are
    // counted in characters, while substr needs the byte offset that OffsetOf supplies.
    const int room = std::max(kNameLimit - engine::utf8::Length(suffix), 1);
    if (engine::utf8::Length(base) > room) base = base.substr(0, engine::utf8::OffsetOf(base, room));
    return base + suffix;
}

}  // namespace petri
