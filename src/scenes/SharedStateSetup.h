#pragma once
// The shared tables both scenes read, filled the same way whichever scene opens first:
// signal colours, tints, fonts per language, body models per unit type, the language
// table and an empty selection.

#include <vector>

#include "domain/PairingRecords.h"

namespace petri::engine {
class Engine;
}

namespace petri {

/// The font of each interface language.
const std::vector<LanguageFontStruct>& DefaultLanguageFonts();

/// Sets DataCenter::deviceType from the screen's aspect (width / height): above 0.7 a
/// tablet, above 0.5 a phone, above 0.4 a tall phone; narrower screens keep the last class.
void DecideDeviceType();

/// Replaces the signal colours, virus and warning tints, fonts and body-model lists,
/// empties the selection, decides the screen shape, and loads the language table. The library scene
/// calls this at its start; so does a run started from the command line.
void SetUpSharedState(engine::Engine& engine);

}  // namespace petri
