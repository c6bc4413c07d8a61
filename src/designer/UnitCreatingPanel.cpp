#include "designer/UnitCreatingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "library/LibraryManager.h"

namespace petri {

void UnitCreatingPanel::InitialCreatingPanel() { unitProperty = UnitProperty{}; }

void UnitCreatingPanel::ShowUnitProperty(const UnitProperty& up) { unitProperty = up; }

void UnitCreatingPanel::ResetContentPostion() {}

void UnitCreatingPanel::HideCreatingPanel() {
    LibraryManager* lm = LibraryManager::Instance;
    if (!lm) return;
    lm->SetLibCanvasActive(true);
    engine::Tweens::LocalMoveX(GetTransform(), -GetTransform().LocalPosition().x - 2000.0f, 0.2f);
    if (lm->LibraryPanel) engine::Tweens::LocalMoveX(lm->LibraryPanel->GetTransform(), 0.0f, 0.2f);
}

}  // namespace petri
