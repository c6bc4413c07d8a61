#pragma once
// A chosen design's tree of living lineages: the control that opens it, where the dish's
// panels leave room for it, and the panel, where the info panel opens.

#include <vector>

namespace petri::engine {
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class DishControls;
struct MainPanelPlaces;
class LineageView;
class LineageTreeView;

/// Builds the open button at the place `places` keep for it, in the look of `controls'`
/// run-speed button, and the panel (hidden) under `column`; a branch tapped opens its
/// line in `lineageView`. Returns the labels to translate when the language changes.
std::vector<engine::Text*> BuildLineageTree(const MainPanelPlaces& places, DishControls& controls,
                                            engine::Transform& column, LineageView* lineageView);

}  // namespace petri
