#pragma once
// The trait drift panel: opened from the population graph's panel and shown in its place,
// with the chosen trait's caption between two arrow buttons, the plot drawn by its own
// camera into a texture, the value and time captions, a legend of the designs, a button
// back to the population graph and a close button.

#include <vector>

#include "scenes/MainSceneGraphPanel.h"

namespace petri::engine {
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class DishControls;

/// Builds the panel (hidden) under `uiParent`, its camera and lines away from the dish,
/// and the button that opens it on the graph's panel (built before); wires them into
/// `controls`. `designs` are the lines of the run's designs, in order. Returns the labels
/// that carry language keys.
std::vector<engine::Text*> BuildDriftPanel(DishControls& controls, engine::Transform& uiParent,
                                           const std::vector<GraphLegendEntry>& designs);

}  // namespace petri
