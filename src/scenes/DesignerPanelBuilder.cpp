#include "scenes/DesignerPanelBuilder.h"

#include "designer/UnitCreatingPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace petri {

namespace {

constexpr engine::Color kPanelColor{0.07f, 0.09f, 0.12f, 1.0f};
// Carousels sit far from everything a camera of the library looks at.
constexpr engine::Vec3 kCarouselPlace{0.0f, -1000.0f, 0.0f};
constexpr UnitType kTypes[] = {UnitType::Bacteria, UnitType::Fungus, UnitType::Virus,
                               UnitType::Cell};

}  // namespace

DesignerSceneParts BuildDesignerPanel(engine::Scene& /*scene*/, engine::Transform& libraryCanvasRoot,
                                      DeviceType /*device*/) {
    DesignerSceneParts parts;
    engine::Image* panel = engine::UiFactory::Panel(libraryCanvasRoot, "CreatingPanel",
                                                    engine::UiPlace::Fill(), kPanelColor);
    panel->GetGameObject().AddComponent<UnitCreatingPanel>();
    panel->GetGameObject().SetActive(false);
    parts.creatingPanel = &panel->GetGameObject();

    engine::GameObject* carousels = engine::GameObject::Create("ModelCarousels");
    carousels->GetTransform().SetLocalPosition(kCarouselPlace);
    for (UnitType type : kTypes) {
        engine::GameObject* root = engine::GameObject::Create(
            std::string("unitModelRoot_") + std::to_string(static_cast<int>(type)),
            &carousels->GetTransform());
        root->SetActive(false);
        UnitTypeModelStruct entry;
        entry.unitType = type;
        entry.unitModelRoot = root;
        parts.carousels.push_back(entry);
    }
    return parts;
}

}  // namespace petri
