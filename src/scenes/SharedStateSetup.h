#pragma once
// The scene values the library copies into the shared state (signal colours, tints, fonts
// per language, body models per unit type), and the one call that fills the shared state
// with them the way the library does when it starts, for a run that skips the library.

#include "library/LibraryStart.h"

namespace petri::engine {
class Engine;
}

namespace petri {

/// The library scene's shared-state values; registers the body-model templates with
/// `engine` on first use.
SharedTables LibrarySharedTables(engine::Engine& engine);

/// What the library's start does to the shared state, without the library scene: the
/// screen shape, the tables above, an empty selection, and the language table.
void SetUpSharedState(engine::Engine& engine);

/// The font id the library gives labels in `language`.
std::string LanguageFontId(LanguageType language);

}  // namespace petri
