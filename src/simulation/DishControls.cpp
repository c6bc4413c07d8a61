#include "simulation/DishControls.h"

#include <string>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "simulation/GameManager.h"
#include "simulation/UIManager.h"

namespace petri {

namespace {

bool Shown(const engine::Handle<engine::Button>& b) {
    return b && b->GetGameObject().IsActiveInHierarchy();
}

bool Shown(const engine::Handle<engine::GameObject>& go) {
    return go && go->IsActiveInHierarchy();
}

}  // namespace

void DishControls::Awake() { Instance = this; }

void DishControls::Start() {
    if (BTN_Graph) BTN_Graph->onClick.AddListener([this] { Event_Click_Graph(); });
    if (btn_graphClose) btn_graphClose->onClick.AddListener([this] { SetGraphOpen(false); });
    if (BTN_Drift) BTN_Drift->onClick.AddListener([this] { SetDriftOpen(true); });
    if (btn_driftBack) btn_driftBack->onClick.AddListener([this] { SetGraphOpen(true); });
    if (btn_driftClose) btn_driftClose->onClick.AddListener([this] { SetDriftOpen(false); });
    if (BTN_Speed) BTN_Speed->onClick.AddListener([this] { Event_Click_Speed(); });
    SetGraphOpen(false);
    SetDriftOpen(false);
    SetSpeed(1);
}

void DishControls::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    engine::Time::SetFramesPerStep(1);
}

void DishControls::SetSpeed(int value) {
    if (value != 1 && value != 2 && value != 4) return;
    speed = value;
    engine::Time::SetFramesPerStep(speed);
    if (speedText) speedText->SetText("x" + std::to_string(speed));
}

void DishControls::AskSpeed(int value) {
    // A recorded run keeps its speed changes, so a replay in the window shows at the pace
    // the player chose (the run itself is the same at every speed).
    GameManager* gm = GameManager::Instance;
    if (gm && gm->runInputs) {
        gm->RequestRunInput({0, RunInputKind::Speed, {static_cast<float>(value)}});
    } else {
        SetSpeed(value);
    }
}

void DishControls::Event_Click_Speed() {
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        if (kSpeeds[i] == speed) {
            AskSpeed(kSpeeds[(i + 1) % kSpeeds.size()]);
            return;
        }
    AskSpeed(1);
}

bool DishControls::GraphOpen() const { return Shown(graphPanel); }

void DishControls::SetGraphOpen(bool open) {
    if (open) SetDriftOpen(false);
    if (graphPanel) graphPanel->SetActive(open);
    if (graphView) graphView->SetActive(open);
}

bool DishControls::DriftOpen() const { return Shown(driftPanel); }

void DishControls::SetDriftOpen(bool open) {
    if (open) SetGraphOpen(false);
    if (driftPanel) driftPanel->SetActive(open);
    if (driftView) driftView->SetActive(open);
}

void DishControls::Event_Click_Graph() {
    // The graph button closes whichever graph panel is open.
    if (DriftOpen()) {
        SetDriftOpen(false);
        return;
    }
    SetGraphOpen(!GraphOpen());
}

void DishControls::PressRunButton() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Space does what a tap on the run button on show would do; between the end of a run
    // and its Start button's return it begins the next run.
    if (Shown(gm->BTN_Start) || !DataCenter::gameStart) {
        gm->RequestRunInput({0, RunInputKind::Start, {}});
    } else if (Shown(gm->BTN_Pause)) {
        gm->RequestRunInput({0, RunInputKind::Pause, {}});
    } else if (Shown(gm->BTN_Play)) {
        gm->RequestRunInput({0, RunInputKind::Play, {}});
    }
}

void DishControls::AddEscapeClose(std::function<bool()> closeIfOpen) {
    escapeClosers.push_back(std::move(closeIfOpen));
}

void DishControls::CloseTopPanel() {
    // One panel a press: a panel opened over the info panel's place first, then the info
    // panel, then a graph, then the settings.
    for (const auto& closeIfOpen : escapeClosers)
        if (closeIfOpen()) return;
    if (UIManager::Instance && UIManager::Instance->CloseUnitInfoPanel()) return;
    if (GraphOpen()) {
        SetGraphOpen(false);
        return;
    }
    if (DriftOpen()) {
        SetDriftOpen(false);
        return;
    }
    GameManager* gm = GameManager::Instance;
    if (gm && Shown(gm->SettingPanel)) gm->Event_Click_Setting();
}

std::string DishControls::HintKey() const {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return {};
    // A dish with no design runs empty runs, as Start promises: say where designs come
    // from. A cap too small for the designs leaves the dish empty: say why.
    if (gm->selectedUP.empty()) return "simulation_hint_no_designs";
    if (gm->startedWithoutRoom) return "simulation_hint_no_room";
    if (gm->runsStarted == 0 && !DataCenter::gameStart) return "simulation_hint_start";
    return {};
}

void DishControls::ShowHint() {
    if (!dishHint) return;
    const std::string key = HintKey();
    if (key == hintShown) return;
    hintShown = key;
    dishHint->GetGameObject().SetActive(!key.empty());
    auto font = DataCenter::LGFont.find(DataCenter::mLanguage);
    if (font != DataCenter::LGFont.end()) dishHint->SetFont(font->second);
    if (key == "simulation_hint_no_designs") {
        dishHint->SetText(LanguageManager::TextOr(key, "Choose designs in the library first"));
    } else if (key == "simulation_hint_no_room") {
        dishHint->SetText(LanguageManager::TextOr(
            key, "The cap is too small for this many designs"));
    } else if (key == "simulation_hint_start") {
        dishHint->SetText(LanguageManager::TextOr(key, "Press Start to begin"));
    }
}

void DishControls::Update() {
    if (pausedBanner) {
        const bool paused = DataCenter::gameStart && DataCenter::gamePause;
        if (pausedBanner->IsActiveSelf() != paused) pausedBanner->SetActive(paused);
    }
    ShowHint();
    // Keys typed into the gravity field are text, not shortcuts.
    if (engine::Input::TextInputActive()) return;
    if (engine::Input::GetKeyDown(engine::Key::Space)) PressRunButton();
    if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseTopPanel();
    if (engine::Input::GetKeyDown(engine::Key::Digit1)) AskSpeed(1);
    if (engine::Input::GetKeyDown(engine::Key::Digit2)) AskSpeed(2);
    if (engine::Input::GetKeyDown(engine::Key::Digit4)) AskSpeed(4);
}

}  // namespace petri
