#pragma once
// The population graph's panel: the plot drawn by its own camera into a texture, the
// axis captions, a legend of the lines and a close button.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace petri::engine {
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class DishControls;

/// One line of the legend: its colour and its caption (a design's name, or a language key
/// with its fallback text for the spores and the cap).
struct GraphLegendEntry {
    engine::Color color;
    std::string text;
    std::string key;  // empty: the text is a name, not translated
};

/// Builds the panel (hidden) under `uiParent` and the graph's camera and lines away from
/// the dish; wires them into `controls`. `designs` are the lines of the run's designs,
/// in order. Returns the labels that carry language keys.
std::vector<engine::Text*> BuildGraphPanel(DishControls& controls, engine::Transform& uiParent,
                                           const std::vector<GraphLegendEntry>& designs);

}  // namespace petri
