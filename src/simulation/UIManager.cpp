/*
 * Keeps one info panel for the scene and sends every request through it. Both Show calls ask
 * OpenPanel for the panel, which hides the lineage view, makes or reactivates the panel and
 * restarts its opening tween; they then fill what it returns, or do nothing when it returns null.
 * CloseUnitInfoPanel tries the lineage view first, so a call closes one of the two.
 */
#include "simulation/UIManager.h"

#include "engine/core/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tweens.h"
#include "simulation/LineageView.h"
#include "simulation/UnitInfoPanel.h"

namespace petri {

void UIManager::Awake() {
    Instance = this;
    infoPanelInstance = nullptr;
}

void UIManager::OnDestroy() {
    // Cleared only while it still points here, so another manager that registered itself in the
    // meantime stays registered.
    if (Instance == this) Instance = nullptr;
}

petri::UnitInfoPanel* UIManager::OpenPanel() {
    if (LineageView* view = lineageView.Get()) view->GetGameObject().SetActive(false);
    if (!infoPanelInstance) {
        if (!UnitInfoPanel) {
            engine::Log::Debug("UIManager: no info panel template");
            return nullptr;
        }
        infoPanelInstance = engine::Instantiate(*UnitInfoPanel, UIParent.Get());
        if (!infoPanelInstance) return nullptr;
    } else {
        infoPanelInstance->SetActive(true);
    }
    engine::Transform& t = infoPanelInstance->GetTransform();
    // A tween left from an opening under 0.1 s ago is ended first, so it cannot overwrite the
    // start scale of 0.9.
    engine::Tweens::Kill(t);
    t.SetLocalScale(engine::Vec3(kOpenScale));
    engine::Tweens::Scale(t, engine::Vec3(1.0f), kOpenSeconds).SetEase(engine::Ease::InFlash);
    auto* panel = infoPanelInstance->GetComponent<petri::UnitInfoPanel>();
    if (panel) panel->lineageView = lineageView;
    return panel;
}

void UIManager::ShowUnitInfoPanel(MicroBehaviour& mb) {
    if (auto* panel = OpenPanel()) panel->ShowUnitInfo(mb);
}

void UIManager::ShowLineageRecord(const LineageNode& node, LineageId subject) {
    if (auto* panel = OpenPanel()) panel->ShowLineageRecord(node, subject);
}

bool UIManager::CloseUnitInfoPanel() {
    if (LineageView* view = lineageView.Get())
        if (view->GetGameObject().IsActiveSelf()) {
            view->Close();
            return true;
        }
    if (!infoPanelInstance || !infoPanelInstance->IsActiveSelf()) return false;
    if (auto* panel = infoPanelInstance->GetComponent<petri::UnitInfoPanel>()) {
        panel->HidePanelActive();
        return true;
    }
    return false;
}

}  // namespace petri
