#pragma once
// The designer panel of the library scene: the full-screen "CreatingPanel" with its
// header, model strip, rows, delete row and help overlay, laid out for the three screen
// shapes, and the model carousels whose models the strip shows.

#include <vector>

#include "domain/Enumerations.h"
#include "domain/PairingRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Scene;
class Transform;
}  // namespace petri::engine

namespace petri {

/// What the library needs of the designer's build.
struct DesignerSceneParts {
    /// The panel, inactive, carrying the UnitCreatingPanel.
    engine::Handle<engine::GameObject> creatingPanel;
    /// One carousel per unit type, in UnitType order: an inactive, empty root for the
    /// library to fill with the type's body models at x = 4k.
    std::vector<UnitTypeModelStruct> carousels;
};

/// Builds the panel under `libraryCanvasRoot` (the library's screen canvas) and the
/// carousels with the camera that draws them into the panel's model strip.
DesignerSceneParts BuildDesignerPanel(engine::Scene& scene, engine::Transform& libraryCanvasRoot,
                                      DeviceType device);

}  // namespace petri
