#pragma once
// The interface of the simulation scene: the control panel, the population rows, the
// settings panel, the tool row and the gauges.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiFactory.h"

namespace petri {

class DishControls;
class GameManager;
class MicroEnv;

/// Builds the canvas and every panel, and wires them into the controllers.
/// Where the panels leave room for the scene's own rows.
struct MainPanelPlaces {
    /// The panel every row hangs on.
    engine::Transform* panel = nullptr;
    /// The tool row's place on it (free while a run is paused: the tools hide then).
    engine::UiPlace toolRow;
    /// Where the family tree's open button goes, to be filled by it: in the top bar where
    /// the canvas is wide enough, else in the side column (drawn under the settings panel
    /// like its neighbours); and its caption's size.
    engine::Transform* treeButton = nullptr;
    int treeFont = 0;
};

MainPanelPlaces BuildMainPanels(GameManager& gm, MicroEnv& env, DishControls& controls);

/// How many designs a run shows, one population row each.
constexpr std::size_t kDesignSlots = 4;

/// The identity colour of the design in population row `index`: its name plate, its graph
/// line and the ring around each of its units.
engine::Color DesignPlateColor(std::size_t index);

/// Language keys of the scene's fixed labels (each label's text is looked up by its key).
const std::vector<std::string>& MainSceneLabelKeys();

}  // namespace petri
