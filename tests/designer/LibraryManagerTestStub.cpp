// A stand-in for the library controller, with the behaviour the designer relies on:
// carousels filled from the body models, the strip of one type shown at a time, the
// designer slid in by the add button, and the call-backs recorded.

#include "LibraryManagerTestStub.h"

#include "designer/UnitCreatingPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "library/LibraryManager.h"

namespace petri {

namespace testing {
// Gives the designer a library to work against. InitialLibrary fills each type's carousel and then
// copies the carousels into a dictionary by type, which GetModelListRoot needs before it can find
// a root. The add button slides the designer in and then initialises it. Calls that only need to
// be seen are written as text to one static list, which lives as long as the program and is shared
// by its tests, so entries stay until someone clears them.
std::vector<std::string>& LibraryCalls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace testing

void LibraryManager::Awake() { Instance = this; }

void LibraryManager::Start() {
    if (BTN_Add) BTN_Add->onClick.AddListener([this] { Event_Click_Add(); });
}

void LibraryManager::OnDestroy() {
    // An older instance destroyed after a newer one has taken over must not wipe the newer one's
    // pointer.
    if (Instance == this) Instance = nullptr;
}

void LibraryManager::InitialLibrary() {
    unitTypeModeStructListDic.clear();
    // Prefab groups and carousels are paired by position, and the shorter list sets the limit.
    for (std::size_t i = 0; i < unitModelPrefabs.size() && i < unitTypeModeStructList.size(); ++i) {
        UnitTypeModelStruct& carousel = unitTypeModeStructList[i];
        // Only an empty carousel is filled, so calling this again adds no second set of models.
        if (carousel.unitModelList.empty()) {
            int k = 0;
            for (const engine::Template* t : unitModelPrefabs[i].unitPrefabsList) {
                engine::GameObject* model = engine::Instantiate(*t, &carousel.unitModelRoot->GetTransform());
                // Models stand 4 apart in prefab order: x is 0, 4, 8 and so on.
                model->GetTransform().SetLocalPosition({4.0f * static_cast<float>(k++), 0.0f, 0.0f});
                carousel.unitModelList.emplace_back(model);
            }
        }
    }
    // The dictionary holds copies, so it is built after the filling; copies taken earlier would
    // have empty model lists.
    for (const UnitTypeModelStruct& c : unitTypeModeStructList) unitTypeModeStructListDic[c.unitType] = c;
}

void LibraryManager::LoadUnit() { testing::LibraryCalls().push_back("LoadUnit"); }

void LibraryManager::RefreshSpecialUnit(const UnitProperty& up) {
    // A design without an id is recorded as "null".
    testing::LibraryCalls().push_back("RefreshSpecialUnit " + up.id.value_or("null"));
}

void LibraryManager::RemoveUnit(const std::string& path, const std::string& id) {
    testing::LibraryCalls().push_back("RemoveUnit " + path + " " + id);
}

void LibraryManager::ShowUnitTypeModel(const UnitProperty& up) {
    for (const UnitTypeModelStruct& c : unitTypeModeStructList) {
        if (!c.unitModelRoot) continue;
        const bool mine = c.unitType == up.type;
        c.unitModelRoot->SetActive(mine);
        // If no carousel has this type, currentModelList keeps the previous type's models.
        if (mine) currentModelList = c.unitModelList;
    }
}

engine::Handle<engine::GameObject> LibraryManager::GetModelListRoot(const UnitProperty& up) {
    auto it = unitTypeModeStructListDic.find(up.type);
    return it == unitTypeModeStructListDic.end() ? engine::Handle<engine::GameObject>()
                                                  : it->second.unitModelRoot;
}

void LibraryManager::SetLibCanvasActive(bool val) {
    if (canvas_lib_render) canvas_lib_render->GetGameObject().SetActive(val);
}

// The empty bodies from here on let callers link and run; they neither act nor record anything.
void LibraryManager::RefreshLanguage() {}
void LibraryManager::HapticLight() {}
void LibraryManager::HapticMedium() {}
void LibraryManager::HapticHeavy() {}

void LibraryManager::Event_Click_Add() {
    ShowPanelCreating();
    if (auto* panel = CreatingPanel ? CreatingPanel->GetComponent<UnitCreatingPanel>() : nullptr) {
        // Set before the call, so that InitialCreatingPanel already finds it true.
        panel->initialSelf = true;
        panel->InitialCreatingPanel();
    }
}

void LibraryManager::ShowPanelCreating() {
    if (!CreatingPanel) return;
    CreatingPanel->SetActive(true);
    auto& rect = static_cast<engine::RectTransform&>(CreatingPanel->GetTransform());
    const float w = rect.Size().x;
    // Starts one panel width to the left: with a width of 1080 the designer runs from -1080 to 0
    // while the library moves to 1080.
    rect.SetLocalPosition({-w, 0.0f, 0.0f});
    engine::Tweens::LocalMoveX(rect, 0.0f, 0.2f);
    if (LibraryPanel) {
        // The library's canvas is switched off when its slide completes, not before, so it stays
        // drawn on the way out.
        engine::Tweens::LocalMoveX(LibraryPanel->GetTransform(), w, 0.2f).OnComplete([this] {
            SetLibCanvasActive(false);
        });
    }
    if (auto* panel = CreatingPanel->GetComponent<UnitCreatingPanel>()) panel->ResetContentPostion();
}

void LibraryManager::Event_Click_Select() {}
void LibraryManager::Event_Click_Cancel() {}
void LibraryManager::Event_Click_Play() {}
void LibraryManager::Event_Click_Main() {}
void LibraryManager::SetButtonPlayInteractable(bool) {}
void LibraryManager::PlaySelectAudio() {}
void LibraryManager::ShowModelMask() {}
void LibraryManager::HideModelMask() {}
void LibraryManager::Event_Click_Env() {}
void LibraryManager::CheckSliderChange(engine::Slider&) {}
void LibraryManager::InitializeEnvironment() {}
void LibraryManager::Event_Click_Setting() {}

}  // namespace petri
