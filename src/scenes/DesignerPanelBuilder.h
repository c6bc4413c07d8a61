#pragma once
// The designer panel of the library scene and the model carousels it browses.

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

struct DesignerSceneParts {
    /// The full-screen panel (inactive), carrying the designer.
    engine::Handle<engine::GameObject> creatingPanel;
    /// One empty carousel root per unit type; the library fills them with models.
    std::vector<UnitTypeModelStruct> carousels;
};

/// Builds the designer panel under the library's screen canvas, laid out for `device`.
DesignerSceneParts BuildDesignerPanel(engine::Scene& scene, engine::Transform& libraryCanvasRoot,
                                      DeviceType device);

}  // namespace petri
