/*
 * Keeps one info panel and reuses it for every picked unit. Opening creates or reactivates the
 * panel, restarts its scale tween and then passes the unit on to be shown; closing is left to the
 * panel's own component.
 */
#include "simulation/UIManager.h"

#include "engine/core/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tweens.h"
#include "simulation/UnitInfoPanel.h"

namespace petri {

void UIManager::Awake() {
    Instance = this;
    infoPanelInstance = nullptr;
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIManager::ShowUnitInfoPanel(MicroBehaviour& mb) {
    if (!infoPanelInstance) {
        if (!UnitInfoPanel) {
            engine::Log::Debug("UIManager: no info panel template");
            return;
        }
        infoPanelInstance = engine::Instantiate(*UnitInfoPanel, UIParent.Get());
        if (!infoPanelInstance) return;
    } else {
        infoPanelInstance->SetActive(true);
    }
    engine::Transform& t = infoPanelInstance->GetTransform();
    // Reopening during a flash would otherwise leave two tweens driving the same scale.
    engine::Tweens::Kill(t);
    t.SetLocalScale(engine::Vec3(kOpenScale));
    engine::Tweens::Scale(t, engine::Vec3(1.0f), kOpenSeconds).SetEase(engine::Ease::InFlash);
    if (auto* panel = infoPanelInstance->GetComponent<petri::UnitInfoPanel>())
        panel->ShowUnitInfo(mb);
}

bool UIManager::CloseUnitInfoPanel() {
    // A panel that was never made or is already hidden reports false.
    if (!infoPanelInstance || !infoPanelInstance->IsActiveSelf()) return false;
    if (auto* panel = infoPanelInstance->GetComponent<petri::UnitInfoPanel>()) {
        // Hiding through the panel also resets the game manager's picking state, which a bare
        // SetActive(false) would miss.
        panel->HidePanelActive();
        return true;
    }
    return false;
}

}  // namespace petri
