#pragma once
// The library scene "Library": the player's designs in a scrolling grid of cards whose
// models are drawn into a render view, the header and the button bar, the environment
// and settings panels, the designer panel and its model carousels.

#include <string>

#include "domain/RunSettings.h"

namespace petri::engine {
class Scene;
}

namespace petri {

/// The environment panel's start values: a first run has oxygen and heat to live on.
struct LibraryEnvironmentStart {
    static constexpr float oxygen = 0.6f;
    static constexpr float heat = 0.5f;
    static constexpr bool light = true;
};

/// How a "Library" scene begins. A run started from the command line picks its designs
/// in the library the way a player does and presses Play at once.
class RunSession;

struct LibraryStartOptions {
    /// Design ids to tick, in order ("all": the first four default designs). Empty: none.
    std::string pickDesigns;
    /// Where Play leaves the settings of the run it starts, for the dish's builder.
    RunSettingsSlot nextRun;
    /// The run recorder, whose saved run the library offers to resume; null: none.
    RunSession* session = nullptr;
};

/// Builds the scene "Library" into `scene`.
void BuildLibraryScene(engine::Scene& scene, const LibraryStartOptions& start = {});

}  // namespace petri
