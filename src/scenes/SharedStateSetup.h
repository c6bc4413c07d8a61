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

/// Replaces the signal colours, virus and warning tints, fonts and body-model lists,
/// empties the selection, and loads the language table. The library scene calls this at
/// its start; so does a run started from the command line.
void SetUpSharedState(engine::Engine& engine);

}  // namespace petri
