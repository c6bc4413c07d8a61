#pragma once
// The interface of the simulation scene: the control panel, the population rows, the
// settings panel, the tool row and the gauges.

#include <string>
#include <vector>

namespace petri {

class GameManager;
class MicroEnv;

/// Builds the canvas and every panel, and wires them into the two controllers.
void BuildMainPanels(GameManager& gm, MicroEnv& env);

/// Language keys of the scene's fixed labels (each label's text is looked up by its key).
const std::vector<std::string>& MainSceneLabelKeys();

}  // namespace petri
