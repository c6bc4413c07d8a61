/*
 * Writes one population row from the counts its caller passes in, taking the dish totals for the
 * bar from DataCenter and checking each widget handle before use.
 */
#include "simulation/UnitStateInfo.h"

#include "domain/DataCenter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace petri {

void UnitStateInfo::SetUnitState(const std::string& name, std::int32_t mutationCount,
                                 std::int32_t unitCount) {
    if (unit_name) unit_name->SetText(name);
    if (count_unit) count_unit->SetText(std::to_string(unitCount));
    if (count_mutation) count_mutation->SetText(std::to_string(mutationCount));

    // Stays 0 for an empty dish or a cap of 0, which avoids dividing by zero. With one design and
    // a cap of 200, 50 units give 0.25 and a bar 125 wide; with several designs and 80 units
    // alive, 20 units give the same.
    float share = 0.0f;
    if (DataCenter::population > 0) {
        // One design is measured against the cap, several against each other.
        const bool single = DataCenter::SelectedUnitProperty.Size() == 1;
        const float whole = single ? static_cast<float>(DataCenter::maxUnitCount)
                                   : static_cast<float>(DataCenter::population);
        if (whole > 0.0f) share = static_cast<float>(unitCount) / whole;
    }
    if (canvas) canvas->SetAlpha(unitCount != 0 ? 1.0f : 0.2f);
    if (bar) bar->SetSize({share * kBarWidth, kBarHeight});
}

void UnitStateInfo::SetLeading(bool value) {
    if (leadingMark) leadingMark->GetGameObject().SetActive(value);
}

void UnitStateInfo::SetDesignColor(const engine::Color& color) {
    if (swatch) swatch->SetColor(color);
}

}  // namespace petri
