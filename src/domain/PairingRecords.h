#pragma once
// Small records through which the scene builders attach engine resources (colours, fonts,
// body-model templates, designer rows) to enumeration values. Scenes fill lists of these;
// the game turns each list into a map once and only ever reads them.
//
// Object references are weak handles: scene objects die with their scene, and a handle
// then reads null instead of dangling. Templates live as long as the Engine, so plain
// pointers to them are safe to keep across scene changes.
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace petri {

/// A font resource, named as the UI toolkit's text labels name fonts (for instance
/// "NotoSansCJK-Regular"). An empty name means the label's default font.
using FontId = std::string;

/// The colour of one smell signal.
struct SignalColorStruct {
    UnitSignal signal = UnitSignal::Alpha;
    engine::Color color;
};

/// The font of one interface language.
struct LanguageFontStruct {
    LanguageType language = LanguageType::ChineseSimplified;
    FontId font;
};

/// The library's model carousel for one unit type: its parent object and the model
/// instances under it.
struct UnitTypeModelStruct {
    UnitType unitType = UnitType::Bacteria;
    engine::Handle<engine::GameObject> unitModelRoot;
    std::vector<engine::Handle<engine::GameObject>> unitModelList;
};

/// The designer rows to show and to hide for one unit type.
struct UnitTypePropertyUI {
    UnitType unitType = UnitType::Bacteria;
    std::vector<engine::Handle<engine::GameObject>> showPropertyUIList;
    std::vector<engine::Handle<engine::GameObject>> hidePropertyUIList;
};

/// The body-model templates of one unit type; a unit's model is entry unitIndex.
struct UnitModelPrefabs {
    UnitType unitType = UnitType::Bacteria;
    std::vector<const engine::Template*> unitPrefabsList;
};

/// The reproduction modes the designer offers for one unit type.
struct UnitReproduction {
    UnitType unitType = UnitType::Bacteria;
    std::vector<Reproduction> reproduction;
};

/// The attack types the designer offers for one unit type.
struct UnitInteraction {
    UnitType unitType = UnitType::Bacteria;
    std::vector<Interaction> interaction;
};

}  // namespace petri
