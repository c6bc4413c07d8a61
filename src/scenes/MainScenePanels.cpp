// The interface of the simulation scene, laid out in canvas units on a 1080 x 1920
// reference. Phones match the width, tall phones and tablets the height; tall phones keep
// clear of the notch and the home bar. A tall phone's canvas is only about 890 units wide,
// so every row is laid out to fit in that.

#include "scenes/MainScenePanels.h"

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "simulation/GameManager.h"
#include "simulation/MicroEnv.h"
#include "simulation/UnitStateInfo.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;

namespace {

// ---- layout values ----
struct Layout {
    float topInset;     // below the status bar or notch
    float bottomInset;  // above the home bar
    float hintY;        // the hint's height above its area's bottom
};

Layout LayoutFor(DeviceType device) {
    switch (device) {
        case DeviceType::iphonex:
            return {110.0f, 70.0f, 160.0f};
        case DeviceType::ipad:
            return {40.0f, 30.0f, 160.0f};
        default:
            return {30.0f, 20.0f, 108.0f};
    }
}

constexpr float kBarHeight = 120.0f;
constexpr float kRowHeight = 74.0f;
constexpr float kRowTop = 170.0f;
constexpr float kToolSize = 140.0f;
constexpr float kToolGap = 24.0f;
constexpr Color kPanelColor{0.08f, 0.1f, 0.14f, 0.55f};
constexpr Color kButtonColor{0.2f, 0.45f, 0.62f, 1.0f};
constexpr Color kToolColor{0.62f, 0.86f, 1.0f, 0.2f};
constexpr Color kToolTextColor{0.04f, 0.08f, 0.12f, 1.0f};
constexpr Color kTrackColor{0.25f, 0.3f, 0.36f, 0.9f};
constexpr Color kBarColor{0.45f, 0.85f, 0.95f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
// Name plates of the four population rows.
constexpr Color kPlateColors[4] = {{0.25f, 0.55f, 0.85f, 0.9f},
                                   {0.85f, 0.45f, 0.2f, 0.9f},
                                   {0.3f, 0.7f, 0.4f, 0.9f},
                                   {0.7f, 0.4f, 0.75f, 0.9f}};

UiPlace Bottom(float x, float y, float w, float h) {
    UiPlace p;
    p.anchorMin = p.anchorMax = {0.5f, 0.0f};
    p.pivot = {0.5f, 0.0f};
    p.position = {x, y};
    p.size = {w, h};
    return p;
}

UiPlace TopRight(float x, float y, float w, float h) {
    UiPlace p;
    p.anchorMin = p.anchorMax = {1.0f, 1.0f};
    p.pivot = {1.0f, 1.0f};
    p.position = {-x, -y};
    p.size = {w, h};
    return p;
}

engine::Text* Caption(engine::Button* button) {
    if (!button) return nullptr;
    engine::Transform* child = button->GetTransform().GetChild(0);
    return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Button* MakeButton(engine::Transform& parent, const char* name, const std::string& label,
                           const UiPlace& place, Color color = kButtonColor) {
    engine::Button* b = UiFactory::Button(parent, name, label, place, color);
    if (engine::Text* t = Caption(b)) t->SetColor(kTextColor);
    return b;
}

struct LabelKey {
    engine::Text* label;
    const char* key;
};

void BuildRow(GameManager& gm, engine::Transform& parent, int index, float top) {
    engine::RectTransform* row = UiFactory::Rect(parent, "UnitState" + std::to_string(index),
                                                 UiPlace::TopRow(top, kRowHeight));
    GameObject& go = row->GetGameObject();
    auto* info = go.AddComponent<UnitStateInfo>();
    info->canvas = go.AddComponent<engine::CanvasGroup>();
    info->nameImage = UiFactory::Panel(*row, "NamePlate", UiPlace::TopLeft(30, 4, 300, 56),
                                       kPlateColors[index % 4]);
    info->unit_name = UiFactory::Label(info->nameImage->GetTransform(), "Name", "",
                                       UiPlace::Fill(12, 0, 12, 0), 34);
    info->count_unit = UiFactory::Label(*row, "Count", "0", UiPlace::TopLeft(350, 4, 170, 56), 36);
    info->count_mutation =
        UiFactory::Label(*row, "Mutations", "0", UiPlace::TopLeft(530, 4, 170, 56), 36);
    engine::Image* bar = UiFactory::Panel(
        *row, "Bar", UiPlace::TopLeft(30, 64, 0, UnitStateInfo::kBarHeight), kBarColor);
    info->bar = bar->GetRectTransform();
    for (engine::Text* t :
         {info->unit_name.Get(), info->count_unit.Get(), info->count_mutation.Get()})
        t->SetColor(kTextColor);
    go.SetActive(false);
    gm.StateList.emplace_back(&go);
}

}  // namespace

const std::vector<std::string>& MainSceneLabelKeys() {
    static const std::vector<std::string> keys = {
        "simulation_start",   "simulation_pause",   "simulation_play",   "simulation_stop",
        "simulation_library", "simulation_setting", "simulation_oxygen", "simulation_heat",
        "simulation_light",   "simulation_gravity", "simulation_set",    "simulation_language"};
    return keys;
}

void BuildMainPanels(GameManager& gm, MicroEnv& env) {
    const Layout layout = LayoutFor(DataCenter::deviceType);
    engine::Canvas* canvas = UiFactory::ScreenCanvas("Canvas", 0.0f);
    gm.canvas_main = canvas;
    engine::Transform& root = canvas->GetTransform();

    engine::RectTransform* main = UiFactory::Rect(root, "MainPanel", UiPlace::Fill());
    gm.MainPanel = &main->GetGameObject();
    std::vector<LabelKey> labels;

    // ---- the run controls along the top ----
    UiFactory::Panel(*main, "TopBar", UiPlace::TopRow(0, layout.topInset + kBarHeight + 10),
                     kPanelColor);
    const float y = layout.topInset;
    gm.BTN_Start =
        MakeButton(*main, "BTN_Start", "start", UiPlace::TopLeft(30, y, 280, kBarHeight));
    gm.BTN_Pause =
        MakeButton(*main, "BTN_Pause", "pause", UiPlace::TopLeft(30, y, 280, kBarHeight));
    gm.BTN_Play = MakeButton(*main, "BTN_Play", "play", UiPlace::TopLeft(30, y, 280, kBarHeight));
    gm.startText = Caption(gm.BTN_Start.Get());
    gm.pauseText = Caption(gm.BTN_Pause.Get());
    gm.startText->GetGameObject().AddComponent<LGKey>("simulation_start");
    gm.pauseText->GetGameObject().AddComponent<LGKey>("simulation_pause");
    labels.push_back({Caption(gm.BTN_Play.Get()), "simulation_play"});
    gm.BTN_Stop = MakeButton(*main, "BTN_Stop", "stop", UiPlace::TopLeft(325, y, 170, kBarHeight),
                             Color(0.75f, 0.3f, 0.3f, 1.0f));
    labels.push_back({Caption(gm.BTN_Stop.Get()), "simulation_stop"});
    gm.BTN_Library = MakeButton(*main, "BTN_Library", "library", TopRight(155, y, 220, kBarHeight));
    labels.push_back({Caption(gm.BTN_Library.Get()), "simulation_library"});
    gm.BTN_Setting = MakeButton(*main, "BTN_Setting", "...", TopRight(30, y, 110, kBarHeight));
    gm.BTN_Pause->GetGameObject().SetActive(false);
    gm.BTN_Play->GetGameObject().SetActive(false);

    // ---- population rows and the per-design counts ----
    for (int i = 0; i < 4; ++i)
        BuildRow(gm, *main, i, layout.topInset + kRowTop + static_cast<float>(i) * kRowHeight);
    gm.typeText =
        UiFactory::Label(*main, "TypeText", "", TopRight(30, layout.topInset + kRowTop, 150, 300),
                         28, engine::TextAnchor::UpperRight);
    gm.typeText->SetColor(kTextColor.WithAlpha(0.7f));

    // ---- the bottom: tools, gauges, hint ----
    const float bottom = layout.bottomInset;
    engine::RectTransform* toolRow =
        UiFactory::Rect(*main, "ToolRow", Bottom(0, bottom, 5 * (kToolSize + kToolGap), kToolSize));
    const char* toolNames[5] = {"BTN_Light", "BTN_Clean", "BTN_Heat", "BTN_Sun", "BTN_Oxygen"};
    const char* toolLabels[5] = {"light", "clean", "heat", "sun", "O2"};
    engine::Button* tools[5] = {};
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * (kToolSize + kToolGap);
        engine::RectTransform* holder =
            UiFactory::Rect(*toolRow, std::string("Tool") + std::to_string(i),
                            UiPlace::At(x, 0, kToolSize, kToolSize));
        tools[i] = MakeButton(*holder, toolNames[i], toolLabels[i], UiPlace::Fill(), kToolColor);
        if (engine::Text* caption = Caption(tools[i])) caption->SetColor(kToolTextColor);
        if (auto* image = tools[i]->GetGameObject().GetComponent<engine::Image>())
            image->SetShape(engine::Image::Shape::Circle);
    }
    gm.BTN_Light = tools[0];
    gm.BTN_Clean = tools[1];
    gm.BTN_Heat = tools[2];
    gm.BTN_Sun = tools[3];
    gm.BTN_Oxygen = tools[4];

    const float gaugeY = bottom + kToolSize + 30;
    engine::RectTransform* gauges = UiFactory::Rect(*main, "Gauges", Bottom(0, gaugeY, 860, 70));
    labels.push_back(
        {UiFactory::Label(*gauges, "OxygenLabel", "oxygen", UiPlace::TopLeft(0, 0, 130, 70), 30),
         "simulation_oxygen"});
    // Dark tracks behind the gauges, so an empty gauge still shows where it is.
    UiFactory::Panel(*gauges, "OxygenTrack", UiPlace::TopLeft(130, 22, 170, 26), kTrackColor);
    UiFactory::Panel(*gauges, "HeatTrack", UiPlace::TopLeft(420, 22, 170, 26), kTrackColor);
    env.oxygenPercent = UiFactory::Bar(*gauges, "OxygenGauge", UiPlace::TopLeft(130, 22, 170, 26),
                                       Color(0.45f, 0.75f, 1.0f, 1.0f), 0.0f);
    labels.push_back(
        {UiFactory::Label(*gauges, "HeatLabel", "heat", UiPlace::TopLeft(310, 0, 110, 70), 30),
         "simulation_heat"});
    env.heatPercent = UiFactory::Bar(*gauges, "HeatGauge", UiPlace::TopLeft(420, 22, 170, 26),
                                     Color(1.0f, 0.55f, 0.3f, 1.0f), 0.0f);
    env.lightToggle =
        UiFactory::Toggle(*gauges, "LightToggle", "light", UiPlace::TopLeft(620, 5, 60, 60), false);
    if (auto* box = env.lightToggle->GetGameObject().GetComponent<engine::Image>())
        box->SetColor(Color(0.3f, 0.4f, 0.5f, 0.8f));
    if (engine::Transform* label = env.lightToggle->GetTransform().GetChild(1)) {
        // The caption sits beside the box rather than on it.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(label)) {
            UiPlace beside;
            beside.anchorMin = {1.0f, 0.0f};
            beside.anchorMax = {1.0f, 1.0f};
            beside.pivot = {0.0f, 0.5f};
            beside.position = {12.0f, 0.0f};
            beside.size = {180.0f, 0.0f};
            beside.ApplyTo(*rect);
        }
        if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
            text->SetColor(kTextColor);
            text->SetFontSize(30);
            text->SetAlignment(engine::TextAnchor::MiddleLeft);
            labels.push_back({text, "simulation_light"});
        }
    }

    engine::RectTransform* hintArea =
        UiFactory::Rect(*main, "HintArea", Bottom(0, gaugeY + 70, 1000, 260));
    gm.toolHint = UiFactory::Label(*hintArea, "ToolHint", "", Bottom(0, layout.hintY, 900, 80), 40);
    gm.toolHint->SetColor(kTextColor.WithAlpha(0.0f));

    // ---- settings: languages and the tilt factor ----
    engine::Image* settings =
        UiFactory::Panel(*main, "SettingPanel", TopRight(30, y + kBarHeight + 20, 520, 820),
                         Color(0.1f, 0.13f, 0.18f, 0.92f));
    gm.SettingPanel = &settings->GetGameObject();
    labels.push_back({UiFactory::Label(settings->GetTransform(), "Title", "language",
                                       UiPlace::TopLeft(20, 20, 480, 70), 36),
                      "simulation_language"});
    const char* languageNames[5] = {"简体中文", "繁體中文", "English", "日本語", "한국어"};
    engine::Button* languages[5] = {};
    for (int i = 0; i < 5; ++i)
        languages[i] = MakeButton(settings->GetTransform(), "BTN_Language", languageNames[i],
                                  UiPlace::TopLeft(20, 100 + 100.0f * i, 480, 86));
    gm.BTN_ChineseSimplified = languages[0];
    gm.BTN_ChineseTraditional = languages[1];
    gm.BTN_English = languages[2];
    gm.BTN_Japanese = languages[3];
    gm.BTN_Korean = languages[4];
    labels.push_back({UiFactory::Label(settings->GetTransform(), "GravityLabel", "gravity",
                                       UiPlace::TopLeft(20, 620, 480, 60), 32),
                      "simulation_gravity"});
    gm.gravityInput = UiFactory::InputField(settings->GetTransform(), "GravityInput",
                                            UiPlace::TopLeft(20, 690, 300, 90), "1");
    gm.btn_setGravity = MakeButton(settings->GetTransform(), "btn_setGravity", "set",
                                   UiPlace::TopLeft(340, 690, 160, 90));
    labels.push_back({Caption(gm.btn_setGravity.Get()), "simulation_set"});
    settings->GetGameObject().SetActive(false);

    // ---- the picked unit's view (shown while the info panel is open) ----
    GameObject* infoView = GameObject::Create("CameraInfoModel");
    infoView->GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    GameObject* infoRoot = GameObject::Create("infoModelRoot", &infoView->GetTransform());
    gm.CameraInfoModel = infoView;
    gm.infoModelRoot = infoRoot;
    infoView->SetActive(false);

    for (const LabelKey& l : labels) {
        if (!l.label) continue;
        l.label->SetColor(kTextColor);
        l.label->GetGameObject().AddComponent<LGKey>(l.key);
        gm.LanguageText.emplace_back(l.label);
    }
}

}  // namespace petri
