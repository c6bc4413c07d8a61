// The run-control half of the simulation scene's controller: scene preparation, the
// entry animation, start / pause / resume / stop, the end of a run, the running time, the
// population rows, the music volume, the gyroscope tilt and the language buttons.

#include "simulation/GameManager.h"

#include <cmath>
#include <cstdio>

#include "domain/DataCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "simulation/MicroEnv.h"
#include "simulation/UnitStateInfo.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kUiTween = 0.2f;
constexpr float kMusicShare = 0.35f;

// An empty handle is skipped, so a scene may leave out a button without breaking the setup.
void Wire(const engine::Handle<engine::Button>& button, std::function<void()> call) {
    if (button) button->onClick.AddListener(std::move(call));
}

void ShowObject(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

template <class T>
void ShowOf(const engine::Handle<T>& c, bool visible) {
    if (c) c->GetGameObject().SetActive(visible);
}

// The translated word of a caption's language key, or `fallback` when there is none.
std::string CaptionWord(const engine::Handle<engine::Text>& caption, const char* fallback) {
    // The fallback covers four cases: no caption, no LGKey on it, a key the loaded table lacks,
    // and an empty translation.
    if (!caption) return fallback;
    auto* key = caption->GetGameObject().GetComponent<LGKey>();
    if (!key || !LanguageManager::CheckLanguageKey(key->GetLgKey())) return fallback;
    std::string text = LanguageManager::GetTextByKey(key->GetLgKey());
    return text.empty() ? std::string(fallback) : text;
}

constexpr const char* kLanguageHintKey = "simulation_language_hint";
constexpr const char* kLanguageHintFallback = "The new language shows in the library";

// A key's text in another language than the one loaded, read from that language's file.
std::string TextInLanguage(const char* root, const char* key, const char* fallback) {
    // The root doubles as the file name under LanguagesData/ and as the name handed to the parser.
    const auto text = engine::Resources::LoadText(std::string("LanguagesData/") + root);
    if (!text) return fallback;
    LanguageFile::Table table;
    LanguageFile::Parse(engine::TextFile::DecodeText(*text), root, table);
    auto it = table.find(key);
    return it == table.end() || it->second.empty() ? std::string(fallback) : it->second;
}

}  // namespace

// ---- creation and scene start ----

void GameManager::Awake() {
    Instance = this;
    // Read before DelayStart overwrites the setting, so that Event_Click_Library has the original
    // value to put back.
    systemSleepTimeout = engine::Device::SleepTimeout();
    float match = 0.0f;
    const char* deviceName = "iphone";
    switch (DataCenter::deviceType) {
        case DeviceType::ipad:
            match = 1.0f;
            deviceName = "ipad";
            break;
        case DeviceType::iphonex:
            match = 1.0f;
            deviceName = "iphoneX";
            break;
        default:
            // Device types without a case of their own keep the match of 0 and the "iphone" name
            // set above.
            break;
    }
    if (canvas_main)
        if (auto* scaler = canvas_main->GetGameObject().GetComponent<engine::CanvasScaler>())
            scaler->SetMatchWidthOrHeight(match);
    engine::Log::Debug(deviceName);
}

void GameManager::Start() {
    InitializeManager();
    Show();
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::InitializeManager() {
    // Buttons.
    Wire(BTN_Start, [this] { Event_Click_Start(); });
    Wire(BTN_Pause, [this] { Event_Click_Pause(); });
    Wire(BTN_Play, [this] { Event_Click_Play(); });
    Wire(BTN_Stop, [this] { Event_Click_Stop(); });
    Wire(BTN_Library, [this] { Event_Click_Library(); });
    Wire(BTN_ChineseSimplified, [this] { Event_Click_ChineseSimplified(); });
    Wire(BTN_ChineseTraditional, [this] { Event_Click_ChineseTraditional(); });
    Wire(BTN_English, [this] { Event_Click_English(); });
    Wire(BTN_Japanese, [this] { Event_Click_Japanese(); });
    Wire(BTN_Korean, [this] { Event_Click_Korean(); });
    Wire(BTN_Setting, [this] { Event_Click_Setting(); });
    Wire(BTN_Light, [this] { Event_Click_ToolLight(); });
    Wire(BTN_Clean, [this] { Event_Click_ToolClean(); });
    Wire(BTN_Heat, [this] { Event_Click_ToolHeat(); });
    Wire(BTN_Sun, [this] { Event_Click_ToolSun(); });
    Wire(BTN_Oxygen, [this] { Event_Click_ToolOxygen(); });
    Wire(btn_setGravity, [this] { Event_Click_SetGravity(); });

    // Shared state of a fresh scene.
    SetGameStart(false);
    SetGamePause(false);
    SetGameEnd(false);
    DataCenter::maxUnitCount = maxUnitCount < 1 ? 1 : maxUnitCount;
    DataCenter::mutationRate = mutationRate;
    DataCenter::LightOn = DataCenter::CleanOn = DataCenter::HeatOn = false;
    DataCenter::SunOn = DataCenter::OxygenOn = true;
    DataCenter::mutationSuccessCount = 0;
    DataCenter::mutationCount = 0;
    DataCenter::TypeCount.clear();
    typeCountOrder.clear();
    DataCenter::TypeMutationCount.clear();
    DataCenter::AllAttackPoint = DataCenter::AllImmunity = 0.0f;
    DataCenter::AllMaturityAge = DataCenter::AllUnitSize = 0.0f;

    // Tools: sun and oxygen start on; the row waits for a run.
    Tools.clear();
    for (const auto& b : {BTN_Light, BTN_Clean, BTN_Heat, BTN_Sun, BTN_Oxygen})
        Tools.emplace_back(b ? &b->GetGameObject() : nullptr);
    FadeImage(BTN_Sun.Get(), 1.0f);
    FadeImage(BTN_Oxygen.Get(), 1.0f);
    SetToolContainersVisible(false);

    // The lit zone's size follows the light's range.
    if (targetLight && MicroEnv::Instance)
        if (engine::Transform* first = targetLight->GetChild(0))
            first->SetLocalScale(Vec3(MicroEnv::Instance->LightRange));

    // The chosen designs.
    selectedUP.clear();
    for (const auto& entry : DataCenter::SelectedUnitProperty) selectedUP.push_back(entry.second);

    // Fonts of the captions and the hint.
    auto font = DataCenter::LGFont.find(DataCenter::mLanguage);
    if (font != DataCenter::LGFont.end()) {
        for (const auto& t : {startText, pauseText, toolHint})
            if (t) t->SetFont(font->second);
    }
    if (DataCenter::deviceType == DeviceType::iphone && toolHint)
        if (auto* rt = engine::KindCast<engine::RectTransform>(&toolHint->GetTransform()))
            rt->SetAnchoredPosition({0.0f, 108.0f});

    // Caption words.
    startLGText = CaptionWord(startText, "start");
    pauseLGText = CaptionWord(pauseText, "pause");

    // The gyroscope tilts the dish; a tap while paused may pick a unit (the info panel
    // is free), and the model view of a picked unit stays hidden until one is picked.
    engine::Device::SetGyroEnabled(true);
    showInfoPanel = true;
    ShowObject(CameraInfoModel.Get(), false);

    // One row per chosen design.
    for (std::size_t j = 0; j < selectedUP.size() && j <= 3 && j < StateList.size(); ++j) {
        GameObject* row = StateList[j].Get();
        if (!row) continue;
        row->SetActive(true);
        if (auto* info = row->GetComponent<UnitStateInfo>()) {
            info->SetUnitState(selectedUP[j].name.value_or(""), 0, 0);
            auto colour = DataCenter::unitSignalColor.find(selectedUP[j].smellType);
            if (colour != DataCenter::unitSignalColor.end()) info->SetDesignColor(colour->second);
        }
    }

    // Labels.
    LanguageManager::UpdateLanguageText(LanguageText);
}

void GameManager::Show() {
    if (ground) {
        engine::Transform& t = ground->GetTransform();
        t.SetLocalScale(Vec3(0.8f));
        engine::Tweens::Scale(t, Vec3(1.0f), kUiTween);
    }
    if (MainPanel) {
        engine::Transform& t = MainPanel->GetTransform();
        float width = 0.0f;
        if (auto* rt = engine::KindCast<engine::RectTransform>(&t)) width = rt->Size().x;
        t.SetLocalPosition(Vec3(width, 0.0f, 0.0f));
        engine::Tweens::LocalMoveX(t, 0.0f, kUiTween);
    }
    if (PlayGround) {
        engine::Transform& t = PlayGround->GetTransform();
        t.SetLocalPosition(Vec3(20.0f, 0.0f, 0.0f));
        engine::Tweens::LocalMoveX(t, 0.0f, kUiTween);
    }
}

// ---- per frame and per physics step ----

void GameManager::Update() {
    if (DataCenter::gameStart && !DataCenter::gameEnd && !DataCenter::gamePause) {
        ShowRunningTime();

        if (typeText) {
            std::string text;
            for (const std::string& id : typeCountOrder) {
                auto it = DataCenter::TypeCount.find(id);
                if (it == DataCenter::TypeCount.end()) continue;
                text += id + ": " + std::to_string(it->second) + "\n";
            }
            typeText->SetText(text);
        }

        // The leader is the design with the most live units; designs level at the top
        // all show the mark, and an empty dish has no leader.
        std::int32_t most = 0;
        for (const UnitProperty& up : selectedUP)
            if (auto c = DataCenter::TypeCount.find(up.id.value_or("")); c != DataCenter::TypeCount.end())
                most = std::max(most, c->second);
        for (std::size_t i = 0; i < selectedUP.size() && i < StateList.size(); ++i) {
            GameObject* row = StateList[i].Get();
            if (!row) continue;
            auto* info = row->GetComponent<UnitStateInfo>();
            if (!info) continue;
            const std::string id = selectedUP[i].id.value_or("");
            auto m = DataCenter::TypeMutationCount.find(id);
            auto c = DataCenter::TypeCount.find(id);
            const std::int32_t count = c == DataCenter::TypeCount.end() ? 0 : c->second;
            info->SetUnitState(selectedUP[i].name.value_or(""),
                               m == DataCenter::TypeMutationCount.end() ? 0 : m->second, count);
            info->SetLeading(most > 0 && count == most && selectedUP.size() > 1);
        }

        if (engine::Time::FrameCount() % 7 == 0 && audio_bgm && DataCenter::maxUnitCount > 0)
            audio_bgm->SetVolume(static_cast<float>(DataCenter::population) /
                                 static_cast<float>(DataCenter::maxUnitCount) * kMusicShare);

        if (DataCenter::population <= 0 && DataCenter::sporeCount <= 0) {
            SetGameEnd(true);
            SetGameStart(false);
            pendingRestart = StartCoroutine(RestartSimulate());
        }

        ToolTargetControlTouch();
    }
    if (DataCenter::gameStart && DataCenter::gamePause && showInfoPanel) SelectUnit();
}

void GameManager::FixedUpdate() {
    engine::Physics::SetGravity(engine::Device::GyroGravity() * GravityScale);
    if (!ground) return;
    const Vec3 rate = engine::Device::GyroRotationRate();
    engine::Transform& t = ground->GetTransform();
    // The rate is taken directly as degrees for this step and added to the present rotation, so
    // the tilt builds up from step to step. A zero rate leaves the rotation untouched.
    if (rate != Vec3(0.0f))
        t.SetLocalRotation(t.LocalRotation() * engine::QuatFromEulerDegrees(rate));
    // Bursts are placed at units' local positions, so their parent keeps the dish's pose.
    if (effectRoot) {
        engine::Transform& e = effectRoot->GetTransform();
        // Local values are copied, so the two poses coincide only while both objects hang under
        // the same parent or under parents with equal poses.
        e.SetLocalPosition(t.LocalPosition());
        e.SetLocalRotation(t.LocalRotation());
        e.SetLocalScale(t.LocalScale());
    }
}

// ---- run control ----

void GameManager::Event_Click_Start() {
    // One button begins and resumes. gameStart stays true during a pause, so a false value means
    // there is no run to resume. During an unpaused run neither branch applies and just the haptic
    // tap is given.
    if (!DataCenter::gameStart) {
        // A new run may begin before the restart of the last one came due; that stale
        // restart would otherwise end the new run.
        if (pendingRestart != 0) {
            StopCoroutine(pendingRestart);
            pendingRestart = 0;
        }
        StartCoroutine(DelayStart(0.0f));
    } else if (DataCenter::gamePause) {
        SetGamePause(false);
        SetToolContainersVisible(true);
        ShowRunButton(BTN_Pause);
        if (audio_bgm) audio_bgm->Play();
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

engine::Routine GameManager::DelayStart(float time) {
    engine::Device::SetSleepTimeout(-1);
    DataCenter::getLight = DataCenter::getChemical = DataCenter::getHeat = false;
    for (const auto& target : {targetLight, targetChemistry, targetClean, targetHeat})
        if (target) target->GetGameObject().SetActive(false);
    SetToolContainersVisible(true);
    if (time <= 0.0f) {
        co_await engine::NextFrame{};
    } else {
        co_await engine::WaitForSeconds{time};
    }
    SetGameStart(true);
    SetGameEnd(false);
    stats = RunStats{};
    lineage.Clear();
    ++runsStarted;
    CreateInitialUnits();
    ShowRunButton(BTN_Pause);
    currentTime = 0.0f;
    if (audio_start) audio_start->Play();
    if (audio_bgm) audio_bgm->Play();
    // Each run start adds one more schedule; they are harmless and cheap.
    InvokeRepeating("GarbageCollect", 60.0f, 30.0f, [this] { GarbageCollect(); });
}

void GameManager::Event_Click_Pause() {
    // Outside a running, unpaused dish the click changes no state.
    if (DataCenter::gameStart && !DataCenter::gamePause) {
        if (audio_bgm) audio_bgm->Pause();
        SetGamePause(true);
        SetToolContainersVisible(false);
        // Start is shown here rather than Play, because Event_Click_Start resumes a paused run and
        // also restarts the music.
        ShowRunButton(BTN_Start);
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

void GameManager::Event_Click_Play() {
    if (!(DataCenter::gameStart && DataCenter::gamePause)) return;
    SetGamePause(false);
    // Resuming through Play shows the tool row as Start does, so the tools stay usable.
    SetToolContainersVisible(true);
    // Showing a container does not reveal a button that was itself switched off, so the buttons
    // are switched on too.
    for (const auto& tool : Tools) ShowObject(tool.Get(), true);
    ShowRunButton(BTN_Pause);
}

void GameManager::Event_Click_Stop() {
    if (!DataCenter::gameStart) return;
    SetGamePause(true);
    clearedFrame = engine::Time::FrameCount();
    if (ground) {
        engine::Transform& t = ground->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            if (engine::Transform* child = t.GetChild(i)) engine::Destroy(&child->GetGameObject());
    }
    SetGamePause(false);
    if (MicroEnv::Instance) MicroEnv::Instance->ResetData();
}

// Holds back the Start button for two seconds after a run ends. Event_Click_Start may cancel this
// routine during that time.
engine::Routine GameManager::RestartSimulate() {
    co_await engine::WaitForSeconds{2.0f};
    // Zeroed as soon as the wait is over, so a later Start does not try to stop a routine that has
    // already done its work.
    pendingRestart = 0;
    SetGameStart(false);
    ShowRunButton(BTN_Start);
}

void GameManager::Event_Click_Library() {
    engine::Device::SetSleepTimeout(systemSleepTimeout);
    engine::Engine::Get().LoadScene("Library");
}

void GameManager::Event_Click_Setting() {
    GameObject* panel = SettingPanel.Get();
    if (!panel) return;
    engine::Transform& t = panel->GetTransform();
    if (panel->IsActiveSelf()) {
        // The callback runs after this method has returned, when the panel may be gone, so it
        // holds a handle it can test instead of the raw pointer.
        engine::Handle<GameObject> keep(panel);
        engine::Tweens::ScaleY(t, 0.2f, kUiTween).OnComplete([keep] {
            if (keep) keep->SetActive(false);
        });
    } else {
        // The squashed scale is set before the panel is activated, so it does not appear at full
        // height before growing.
        t.SetLocalScale(Vec3(1.0f, 0.2f, 1.0f));
        panel->SetActive(true);
        engine::Tweens::ScaleY(t, 1.0f, kUiTween);
    }
}

void GameManager::SetLanguage(LanguageType language, const char* name) {
    // The new language shows from the next visit to the library, which reloads the table;
    // a hint in the new language says so, since nothing else on screen changes.
    engine::Preferences::SetString(LanguageManager::PreferenceKey, name);
    DataCenter::mLanguage = language;
    // The loaded table still holds the old language at this point, so the hint is read from the
    // new language's own file. That makes `name` both the stored preference and a file name, and
    // the two must agree.
    ShowToolHint(TextInLanguage(name, kLanguageHintKey, kLanguageHintFallback));
}

void GameManager::Event_Click_ChineseSimplified() {
    SetLanguage(LanguageType::ChineseSimplified, "ChineseSimplified");
}
void GameManager::Event_Click_ChineseTraditional() {
    SetLanguage(LanguageType::ChineseTraditional, "ChineseTraditional");
}
void GameManager::Event_Click_English() { SetLanguage(LanguageType::English, "English"); }
void GameManager::Event_Click_Japanese() { SetLanguage(LanguageType::Japanese, "Japanese"); }
void GameManager::Event_Click_Korean() { SetLanguage(LanguageType::Korean, "Korean"); }

void GameManager::ShowRunningTime() {
    // Called from Update's running branch, so paused time is not counted. The frame time is scaled
    // by the run speed: at x4 this clock gains about four seconds in one real second.
    currentTime += engine::Time::DeltaTime();
    const std::string t = FormatRunningTime(currentTime);
    if (startText) startText->SetText(startLGText + " " + t);
    if (pauseText) pauseText->SetText(pauseLGText + " " + t);
}

// The unrounded time picks the format. 7.4 gives "07"; 75 gives 75 / 60 = 1 and a rest of 15, so
// "01:15"; 3725 gives hour 1, minute 62 % 60 = 2 and a rest of 5, so "01:02:05". Negative input
// counts as 0.
std::string GameManager::FormatRunningTime(float seconds) {
    char buf[32];
    const double s = seconds < 0 ? 0.0 : static_cast<double>(seconds);
    const long whole = static_cast<long>(s);
    // The seconds part is rounded, not cut, so 59.5 and above shows as 60.
    const long rest = std::lround(std::fmod(s, 60.0));
    if (s < 60.0) {
        std::snprintf(buf, sizeof buf, "%02ld", std::lround(s));
    } else if (s < 3600.0) {
        std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, rest);
    } else {
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60, rest);
    }
    return buf;
}

// The three flags are independent and no setter adjusts another, so callers must set each one they
// mean to change. A paused run has both gameStart and gamePause true.
void GameManager::SetGameStart(bool value) { DataCenter::gameStart = value; }
void GameManager::SetGameEnd(bool value) { DataCenter::gameEnd = value; }
void GameManager::SetGamePause(bool value) { DataCenter::gamePause = value; }

void GameManager::GarbageCollect() {
    // Meshes nothing draws any more are the only engine resources a long run piles up.
    engine::MeshFactory::ClearCache();
}

// Switches the parents of the tool buttons, which leaves each button's own active state as it was.
// Empty entries and buttons without a parent are passed over.
void GameManager::SetToolContainersVisible(bool visible) {
    for (const auto& tool : Tools) {
        GameObject* go = tool.Get();
        if (!go) continue;
        if (engine::Transform* parent = go->GetTransform().Parent())
            parent->GetGameObject().SetActive(visible);
    }
}

// Buttons are compared by object, so passing an empty handle would hide all three.
void GameManager::ShowRunButton(const engine::Handle<engine::Button>& shown) {
    // Start, Pause and Play share one place on screen: a tap must reach the one shown.
    for (const auto* button : {&BTN_Start, &BTN_Pause, &BTN_Play})
        ShowOf(*button, button->Get() == shown.Get());
}

void GameManager::FadeImage(engine::Button* button, float alpha) {
    if (!button) return;
    // The fade changes the picture alone; the button stays active and keeps its click handler.
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>())
        engine::Tweens::Fade(*image, alpha, kUiTween);
}

}  // namespace petri
