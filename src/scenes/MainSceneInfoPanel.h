#pragma once
// The info panel of a picked unit and the view that shows its model: a camera away from
// the dish draws the model copy into a texture that the panel shows above its rows.

namespace petri::engine {
class Engine;
class Transform;
}  // namespace petri::engine

namespace petri {

class DishCamera;
class GameManager;
class UIManager;

/// Builds the picked unit's view (CameraInfoModel, infoModelRoot and its camera) and
/// registers the panel template that shows it; wires both into the two controllers.
/// `uiParent` is where the panel is made; the panel's "Follow" hands the shown unit to
/// `dishCamera` (none: the button does nothing but close the panel).
void BuildInfoPanel(engine::Engine& engine, GameManager& gm, UIManager& ui,
                    engine::Transform& uiParent, DishCamera* dishCamera);

}  // namespace petri
