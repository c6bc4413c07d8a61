/*
 * Brings a design in line with the rule tables, editing it in place and recording each rule that
 * altered something. The type is never changed, because it selects the offered attacks,
 * reproductions and models. A choice, model or colour rule without data is skipped, and the design
 * keeps its own value there.
 */
#include "domain/DesignRules.h"

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/ui/Utf8.h"

namespace petri {

namespace {

template <class E>
bool ConformChoice(E& value, const std::map<UnitType, std::vector<E>>& offered, UnitType type) {
    const auto it = offered.find(type);
    if (it == offered.end() || it->second.empty()) return false;
    const std::vector<E>& list = it->second;
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    value = list.front();
    return true;
}

}  // namespace

std::vector<DesignRules::Change> DesignRules::Conform(UnitProperty& up) const {
    std::vector<Change> changes;

    std::string name = up.name.value_or("");
    // The limit counts code points but substr counts bytes, hence the conversion: a limit of 3
    // cuts "añbc" to "añb", 4 bytes in UTF-8.
    if (nameLimit > 0) name = name.substr(0, engine::utf8::OffsetOf(name, nameLimit));
    if (name.empty()) name = "default";
    // An unset name compares unequal to any string, so it is reported too.
    if (up.name != name) {
        up.name = name;
        changes.push_back(Change::Name);
    }

    if (ConformChoice(up.attackType, attacks, up.type)) changes.push_back(Change::Attack);
    if (ConformChoice(up.splitType, reproductions, up.type)) changes.push_back(Change::Reproduction);

    if (const auto strip = models.find(up.type); strip != models.end() && !strip->second.empty()) {
        const auto count = static_cast<std::int32_t>(strip->second.size());
        // The strip is not empty here, so the upper bound is at least 0, as clamp requires. With
        // models {4, 7, 9}, unitIndex 5 becomes place 2, model 9.
        const std::int32_t place = std::clamp(up.unitIndex, 0, count - 1);
        const std::int32_t model = strip->second[static_cast<std::size_t>(place)];
        if (place != up.unitIndex || model != up.modelIndex) {
            up.unitIndex = place;
            up.modelIndex = model;
            changes.push_back(Change::Model);
        }
    }

    if (const auto colour = DataCenter::unitSignalColor.find(up.smellType);
        colour != DataCenter::unitSignalColor.end()) {
        const engine::Vec3 c(colour->second.r, colour->second.g, colour->second.b);
        if (up.color != c) {
            up.color = c;
            changes.push_back(Change::Colour);
        }
    }
    return changes;
}

}  // namespace petri
