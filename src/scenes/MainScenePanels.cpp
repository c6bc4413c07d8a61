// The interface of the simulation scene, laid out in canvas units on a 1080 x 1920
// reference. Phones match the width, tall phones and tablets the height; tall phones keep
// clear of the notch and the home bar. A tall phone's canvas is only about 890 units wide,
// so every row is laid out to fit in that.
//
// Every place, size and colour is in the layout table below; the section builders after
// it only read the table.

#include "scenes/MainScenePanels.h"
#include "scenes/ScreenShape.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "simulation/DishControls.h"
#include "simulation/GameManager.h"
#include "simulation/MicroEnv.h"
#include "simulation/UnitStateInfo.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;

namespace {

// ---- the layout table ----

/// A rectangle in canvas units: its corner offset (x, y) from the corner it hangs on
/// (y grows downwards from a top corner, upwards from a bottom edge) and its size.
struct Box {
    float x, y, w, h;
};

/// Margins that depend on the screen shape.
struct Insets {
    float top;     // below the status bar or notch
    float bottom;  // above the home bar
    float hintY;   // the hint's height above its area's bottom
};

struct ToolEntry {
    const char* name;
    const char* caption;  // shown when the language table lacks the key
    const char* key;
};

constexpr struct PanelLayout {
    Insets phone{30.0f, 20.0f, 108.0f};
    Insets tallPhone{110.0f, 70.0f, 160.0f};
    Insets tablet{40.0f, 30.0f, 160.0f};

    // Run controls along the top; y is measured from the top inset. Start, Pause and Play
    // share one place: only one of them shows at a time.
    float barHeight = 120.0f;
    float barPadding = 10.0f;  // the top bar's backdrop reaches this far below the buttons
    Box start{30, 0, 280, 120};
    Box stop{325, 0, 170, 120};
    // The family tree's button after Stop, where the bar has room for it (a phone's width
    // and wider); a narrower canvas (a tall phone's is 770 to 960 units wide) puts it in
    // the side column under the run speed instead.
    Box tree{510, 0, 180, 120};
    Box library{155, 0, 220, 120};  // from the top-right corner
    Box setting{30, 0, 110, 120};   // from the top-right corner
    float barGap = 15.0f;           // the least room between two of the bar's buttons
    int barFont = 40;
    int treeFont = 36;
    // Beside the rows, under the settings button: the graph, the run speed and, on a
    // narrow canvas, the family tree.
    Box graph{30, 170, 130, 80};  // from the top-right corner, y below the top inset
    Box speed{30, 262, 130, 80};
    Box sideTree{30, 354, 130, 80};
    int sideFont = 32;
    // Where the canvas is too narrow for the bar's buttons (or the rows beside the side
    // column), their widths, gaps and captions shrink together to fit.
    float sideGap = 15.0f;  // between the rows' last column and the side column

    // Population rows, one under the other from rowTop below the top inset.
    float rowTop = 170.0f;
    float rowHeight = 74.0f;
    int rows = 4;
    // Headings over the two number columns, just above the first row.
    float headingHeight = 34.0f;
    int headingFont = 26;
    float headingAlpha = 0.7f;
    // A swatch in the colour the design's organisms wear, beside its name plate.
    Box swatch{30, 12, 40, 40};
    Box plate{80, 4, 250, 56};
    float plateInset = 12.0f;
    int plateFont = 34;
    Box count{350, 4, 170, 56};
    Box mutations{530, 4, 170, 56};
    // The mark on the row of the design with the most live units.
    Box leading{705, 4, 160, 56};
    int leadingFont = 26;
    int countFont = 36;
    Box bar{30, 64, 0, UnitStateInfo::kBarHeight};
    // Room for "<id>: <count>" on one line, a designer-made id being up to 17 digits.
    // The list stands under the side column; where its longest line would reach across
    // to the rows' last column, it moves down under the rows.
    Box typeText{30, 360, 420, 300};  // from the top-right corner, y below the top inset
    int typeTextFont = 28;
    float typeTextAlpha = 0.7f;
    float typeTextGap = 14.0f;             // below the side column or the rows
    const char* widestCount = "0000";      // a count as wide as the cap allows

    // The tool row along the bottom, centred.
    float toolSize = 140.0f;
    float toolGap = 24.0f;
    ToolEntry tools[5] = {{"BTN_Light", "light", "simulation_tool_light"},
                         {"BTN_Clean", "clean", "simulation_tool_clean"},
                         {"BTN_Heat", "heat", "simulation_tool_heat"},
                         {"BTN_Sun", "sun", "simulation_tool_sun"},
                         {"BTN_Oxygen", "O2", "simulation_tool_oxygen"}};
    int toolFont = 30;

    // The least room left and right of the tool row and the gauges: on a canvas narrower
    // than they are (the tallest phones), both shrink to fit.
    float bottomEdge = 12.0f;

    // The gauges above the tools: a strip gaugeGap above the tool row.
    float gaugeGap = 30.0f;
    Box gaugeStrip{0, 0, 860, 70};
    int gaugeFont = 30;
    Box oxygenLabel{0, 0, 130, 70};
    Box oxygenGauge{130, 22, 170, 26};
    Box heatLabel{310, 0, 110, 70};
    Box heatGauge{420, 22, 170, 26};
    Box lightToggle{620, 5, 60, 60};
    float toggleCaptionGap = 12.0f;
    float toggleCaptionWidth = 180.0f;

    // The hint above the gauges.
    Box hintArea{0, 70, 1000, 260};  // y above the gauge strip's bottom
    Box hint{0, 0, 900, 80};         // y is the screen shape's hintY
    int hintFont = 40;

    // The banner of a paused run and the dish's hint (what to do next) share the tool
    // hint's place below the dish, where they cover no unit; the tools are hidden while
    // either shows.
    Box banner{0, 0, 560, 110};  // y is the screen shape's hintY
    int bannerFont = 56;
    Box dishHint{0, 0, 1000, 80};  // y is the screen shape's hintY
    int dishHintFont = 40;
    // A landscape window leaves little room between the dish and the gauges: there the
    // notices stand in the free room left of the dish, under the population rows (x from
    // the canvas's centre, y above its bottom).
    Box landscapeNoticeArea{-860, 300, 800, 260};

    // The settings panel under the top bar's right end.
    Box settings{30, 20, 520, 820};  // y below the top bar
    Box settingsTitle{20, 20, 480, 70};
    int titleFont = 36;
    float languageTop = 100.0f;
    float languageStep = 100.0f;
    Box languageButton{20, 0, 480, 86};
    const char* languageNames[5] = {"简体中文", "繁體中文", "English", "日本語", "한국어"};
    Box gravityLabel{20, 620, 480, 60};
    int gravityFont = 32;
    Box gravityInput{20, 690, 300, 90};
    Box gravitySet{340, 690, 160, 90};

    Color panel{0.08f, 0.1f, 0.14f, 0.55f};
    Color button{0.2f, 0.45f, 0.62f, 1.0f};
    Color stopButton{0.75f, 0.3f, 0.3f, 1.0f};
    // A mid blue with light captions: readable lit (on) and dimmed to 0.2 (off) alike.
    Color tool{0.2f, 0.5f, 0.78f, 0.2f};
    Color banner_{0.05f, 0.07f, 0.1f, 0.75f};
    Color track{0.25f, 0.3f, 0.36f, 0.9f};
    Color bar_{0.45f, 0.85f, 0.95f, 1.0f};
    Color text{0.95f, 0.97f, 1.0f, 1.0f};
    Color oxygen{0.45f, 0.75f, 1.0f, 1.0f};
    Color heat{1.0f, 0.55f, 0.3f, 1.0f};
    Color toggleBox{0.3f, 0.4f, 0.5f, 0.8f};
    Color settingsPanel{0.1f, 0.13f, 0.18f, 0.92f};
    // Identity colours of the four designs (name plates, graph lines, rings): vermilion,
    // sky blue, yellow and blue, told apart also with red-, green- or blue-weak sight.
    Color plates[4] = {{0.835f, 0.369f, 0.0f, 1.0f},
                       {0.337f, 0.706f, 0.914f, 1.0f},
                       {0.941f, 0.894f, 0.259f, 1.0f},
                       {0.0f, 0.447f, 0.698f, 1.0f}};
    // Name text on a plate: light on the dark plates, dark on the light ones.
    Color plateTextLight{0.98f, 0.98f, 1.0f, 1.0f};
    Color plateTextDark{0.06f, 0.07f, 0.09f, 1.0f};
    float plateTextSwitch = 0.35f;  // the plate's relative luminance at which text turns dark
} kLayout{};

const Insets& InsetsFor(DeviceType device) {
    switch (device) {
        case DeviceType::iphonex:
            return kLayout.tallPhone;
        case DeviceType::ipad:
            return kLayout.tablet;
        default:
            return kLayout.phone;
    }
}

// ---- fitting the canvas's width ----

/// How the layout fits the width of the canvas it is built on.
struct Fit {
    bool treeInBar = true;  // the family tree's button stands in the top bar
    float bar = 1.0f;       // share of their widths the bar's buttons and captions keep
    float rows = 1.0f;      // share of their widths the rows' columns and fonts keep
    float bottom = 1.0f;    // share of their size the tool row and the gauges keep
};

/// Phones match the canvas to the screen's width; tall phones and tablets to its height.
float CanvasMatch(DeviceType device) {
    return device == DeviceType::iphonex || device == DeviceType::ipad ? 1.0f : 0.0f;
}

/// The canvas's width in canvas units on this screen.
float CanvasWidth(const engine::CanvasScaler& scaler) {
    const engine::Vec2 screen{static_cast<float>(engine::Device::ScreenWidth()),
                              static_cast<float>(engine::Device::ScreenHeight())};
    const float scale = screen.x > 0.0f && screen.y > 0.0f ? scaler.ScaleFor(screen) : 0.0f;
    return scale > 0.0f ? screen.x / scale : scaler.ReferenceResolution().x;
}

Fit FitFor(float width) {
    const auto& L = kLayout;
    Fit f;
    const float libraryLeft = width - L.library.x - L.library.w;
    f.treeInBar = L.tree.x + L.tree.w + L.barGap <= libraryLeft;
    if (!f.treeInBar) {
        const float needs = L.stop.x + L.stop.w + L.barGap + L.library.x + L.library.w;
        f.bar = std::min(1.0f, width / needs);
    }
    const float rowsEnd = L.leading.x + L.leading.w;
    const float room = width - L.graph.x - L.graph.w - L.sideGap;
    f.rows = std::min(1.0f, room / rowsEnd);
    const float toolRow = 5.0f * (L.toolSize + L.toolGap);
    const float gauges = L.lightToggle.x + L.lightToggle.w + L.toggleCaptionGap + L.toggleCaptionWidth;
    f.bottom = std::min(1.0f, (width - 2.0f * L.bottomEdge) / std::max({toolRow, gauges, L.gaugeStrip.w}));
    return f;
}

/// A box whose horizontal place and width keep `share` of their size.
Box Across(const Box& b, float share) { return {b.x * share, b.y, b.w * share, b.h}; }
/// A box kept square about its centre while it shrinks to `share`.
Box Shrunk(const Box& b, float share) {
    const float w = b.w * share, h = b.h * share;
    return {b.x * share, b.y + (b.h - h) * 0.5f, w, h};
}
int FontAt(int size, float share) {
    return share >= 1.0f ? size : static_cast<int>(std::floor(static_cast<float>(size) * share));
}

// ---- placing boxes ----

UiPlace TopLeft(const Box& b, float dy = 0.0f) { return UiPlace::TopLeft(b.x, b.y + dy, b.w, b.h); }

UiPlace TopRight(const Box& b, float dy = 0.0f) {
    UiPlace p;
    p.anchorMin = p.anchorMax = {1.0f, 1.0f};
    p.pivot = {1.0f, 1.0f};
    p.position = {-b.x, -(b.y + dy)};
    p.size = {b.w, b.h};
    return p;
}

UiPlace Bottom(const Box& b, float dy = 0.0f) {
    UiPlace p;
    p.anchorMin = p.anchorMax = {0.5f, 0.0f};
    p.pivot = {0.5f, 0.0f};
    p.position = {b.x, b.y + dy};
    p.size = {b.w, b.h};
    return p;
}

engine::Text* Caption(engine::Button* button) {
    if (!button) return nullptr;
    engine::Transform* child = button->GetTransform().GetChild(0);
    return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Button* MakeButton(engine::Transform& parent, const char* name, const std::string& label,
                           const UiPlace& place, Color color = kLayout.button) {
    engine::Button* b = UiFactory::Button(parent, name, label, place, color);
    if (engine::Text* t = Caption(b)) t->SetColor(kLayout.text);
    return b;
}

/// One of the top bar's buttons, its caption at the bar's size.
engine::Button* MakeBarButton(engine::Transform& parent, const char* name, const std::string& label,
                              const UiPlace& place, float share, Color color = kLayout.button) {
    engine::Button* b = MakeButton(parent, name, label, place, color);
    if (engine::Text* t = Caption(b)) t->SetFontSize(FontAt(kLayout.barFont, share));
    return b;
}

/// A label and the language key it is translated by, gathered while building.
struct LabelKey {
    engine::Text* label;
    const char* key;
};
using Labels = std::vector<LabelKey>;

// ---- sections ----

void BuildRunControls(GameManager& gm, engine::Transform& main, const Insets& in, const Fit& fit,
                      Labels& labels) {
    const auto& L = kLayout;
    UiFactory::Panel(main, "TopBar", UiPlace::TopRow(0, in.top + L.barHeight + L.barPadding),
                     L.panel);
    const float y = in.top;
    const float s = fit.bar;
    const UiPlace start = TopLeft(Across(L.start, s), y);
    gm.BTN_Start = MakeBarButton(main, "BTN_Start", "start", start, s);
    gm.BTN_Pause = MakeBarButton(main, "BTN_Pause", "pause", start, s);
    gm.BTN_Play = MakeBarButton(main, "BTN_Play", "play", start, s);
    gm.startText = Caption(gm.BTN_Start.Get());
    gm.pauseText = Caption(gm.BTN_Pause.Get());
    // Translated with the other labels, so Start says its word before any run; a run
    // then writes its time after the word.
    labels.push_back({gm.startText.Get(), "simulation_start"});
    labels.push_back({gm.pauseText.Get(), "simulation_pause"});
    labels.push_back({Caption(gm.BTN_Play.Get()), "simulation_play"});
    gm.BTN_Stop = MakeBarButton(main, "BTN_Stop", "stop", TopLeft(Across(L.stop, s), y), s,
                                L.stopButton);
    labels.push_back({Caption(gm.BTN_Stop.Get()), "simulation_stop"});
    gm.BTN_Library =
        MakeBarButton(main, "BTN_Library", "library", TopRight(Across(L.library, s), y), s);
    labels.push_back({Caption(gm.BTN_Library.Get()), "simulation_library"});
    gm.BTN_Setting = MakeBarButton(main, "BTN_Setting", "...", TopRight(Across(L.setting, s), y), s);
    gm.BTN_Pause->GetGameObject().SetActive(false);
    gm.BTN_Play->GetGameObject().SetActive(false);
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

void BuildRow(GameManager& gm, engine::Transform& parent, int index, float top, float share,
              Labels& labels) {
    const auto& L = kLayout;
    const float r = share;
    engine::RectTransform* row = UiFactory::Rect(parent, "UnitState" + std::to_string(index),
                                                 UiPlace::TopRow(top, L.rowHeight));
    GameObject& go = row->GetGameObject();
    auto* info = go.AddComponent<UnitStateInfo>();
    info->canvas = go.AddComponent<engine::CanvasGroup>();
    info->swatch = UiFactory::Panel(*row, "Swatch", TopLeft(Shrunk(L.swatch, r)));
    info->swatch->SetShape(engine::Image::Shape::Circle);
    info->nameImage =
        UiFactory::Panel(*row, "NamePlate", TopLeft(Across(L.plate, r)), L.plates[index % 4]);
    info->unit_name =
        UiFactory::Label(info->nameImage->GetTransform(), "Name", "",
                         UiPlace::Fill(L.plateInset * r, 0, L.plateInset * r, 0), FontAt(L.plateFont, r));
    const int countFont = FontAt(L.countFont, r);
    info->count_unit = UiFactory::Label(*row, "Count", "0", TopLeft(Across(L.count, r)), countFont);
    info->count_mutation =
        UiFactory::Label(*row, "Mutations", "0", TopLeft(Across(L.mutations, r)), countFont);
    engine::Image* bar = UiFactory::Panel(*row, "Bar", TopLeft(Across(L.bar, r)), L.bar_);
    info->bar = bar->GetRectTransform();
    for (engine::Text* t : {info->count_unit.Get(), info->count_mutation.Get()})
        t->SetColor(L.text);
    const Color plate = L.plates[index % 4];
    info->unit_name->SetColor(Luminance(plate) > L.plateTextSwitch ? L.plateTextDark
                                                                     : L.plateTextLight);
    info->leadingMark = UiFactory::Label(*row, "Leading", "leading", TopLeft(Across(L.leading, r)),
                                         FontAt(L.leadingFont, r));
    info->leadingMark->SetColor(L.text);
    info->leadingMark->GetGameObject().SetActive(false);
    labels.push_back({info->leadingMark.Get(), "simulation_leading"});
    go.SetActive(false);
    gm.StateList.emplace_back(&go);
}

/// The list's top below the top inset: under the side column, or under the rows where its
/// longest line would reach across to their last column.
float TypeTextTop(const engine::Text& list, float canvasWidth, const Fit& fit) {
    const auto& L = kLayout;
    float top = L.typeText.y;
    if (!fit.treeInBar) top = std::max(top, L.sideTree.y + L.sideTree.h + L.typeTextGap);
    float longest = 0.0f;
    for (const auto& entry : DataCenter::SelectedUnitProperty) {
        const std::string line = entry.first + ": " + L.widestCount;
        longest = std::max(longest, engine::TextMeasurer::Get()
                                        .Measure(line, list.Font(), list.FontSize(), 0.0f)
                                        .x);
    }
    const float rowsEnd = (L.leading.x + L.leading.w) * fit.rows;
    const std::size_t shown =
        std::min<std::size_t>(DataCenter::SelectedUnitProperty.Size(), static_cast<std::size_t>(L.rows));
    const float rowsBottom = L.rowTop + static_cast<float>(shown) * L.rowHeight;
    if (canvasWidth - L.typeText.x - longest < rowsEnd + L.sideGap && rowsBottom > top)
        top = rowsBottom + L.typeTextGap;
    return top;
}

void BuildPopulation(GameManager& gm, engine::Transform& main, const Insets& in, float canvasWidth,
                     const Fit& fit, Labels& labels) {
    const auto& L = kLayout;
    const float headingTop = in.top + L.rowTop - L.headingHeight;
    for (const auto& [box, text, key] :
         {std::tuple{L.count, "live", "simulation_live"},
          std::tuple{L.mutations, "mutations", "simulation_mutations"}}) {
        engine::Text* heading = UiFactory::Label(
            main, key, text, TopLeft(Across({box.x, 0, box.w, L.headingHeight}, fit.rows), headingTop),
            FontAt(L.headingFont, fit.rows));
        labels.push_back({heading, key});
        // Headings mean something only over rows.
        heading->GetGameObject().SetActive(DataCenter::SelectedUnitProperty.Size() > 0);
    }
    for (int i = 0; i < L.rows; ++i)
        BuildRow(gm, main, i, in.top + L.rowTop + static_cast<float>(i) * L.rowHeight, fit.rows,
                 labels);
    gm.typeText = UiFactory::Label(main, "TypeText", "", TopRight(L.typeText, in.top), L.typeTextFont,
                                   engine::TextAnchor::UpperRight);
    gm.typeText->SetColor(L.text.WithAlpha(L.typeTextAlpha));
    static_cast<engine::RectTransform&>(gm.typeText->GetTransform())
        .SetAnchoredPosition({-L.typeText.x, -(in.top + TypeTextTop(*gm.typeText, canvasWidth, fit))});
}

UiPlace ToolRowPlace(const Insets& in) {
    const auto& L = kLayout;
    return Bottom({0, in.bottom, 5 * (L.toolSize + L.toolGap), L.toolSize});
}

void BuildToolRow(GameManager& gm, engine::Transform& main, const Insets& in, const Fit& fit,
                  Labels& labels) {
    const auto& L = kLayout;
    const float pitch = L.toolSize + L.toolGap;
    engine::RectTransform* toolRow = UiFactory::Rect(main, "ToolRow", ToolRowPlace(in));
    if (fit.bottom < 1.0f) toolRow->SetLocalScale(engine::Vec3(fit.bottom, fit.bottom, 1.0f));
    engine::Button* tools[5] = {};
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * pitch;
        engine::RectTransform* holder =
            UiFactory::Rect(*toolRow, std::string("Tool") + std::to_string(i),
                            UiPlace::At(x, 0, L.toolSize, L.toolSize));
        tools[i] = MakeButton(*holder, L.tools[i].name, L.tools[i].caption, UiPlace::Fill(), L.tool);
        if (engine::Text* caption = Caption(tools[i])) {
            caption->SetFontSize(L.toolFont);
            labels.push_back({caption, L.tools[i].key});
        }
        if (auto* image = tools[i]->GetGameObject().GetComponent<engine::Image>())
            image->SetShape(engine::Image::Shape::Circle);
    }
    gm.BTN_Light = tools[0];
    gm.BTN_Clean = tools[1];
    gm.BTN_Heat = tools[2];
    gm.BTN_Sun = tools[3];
    gm.BTN_Oxygen = tools[4];
}

// The caption of a toggle sits beside its box rather than on it.
void PutCaptionBeside(engine::Toggle& toggle, Labels& labels) {
    const auto& L = kLayout;
    engine::Transform* label = toggle.GetTransform().GetChild(1);
    if (!label) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label)) {
        UiPlace beside;
        beside.anchorMin = {1.0f, 0.0f};
        beside.anchorMax = {1.0f, 1.0f};
        beside.pivot = {0.0f, 0.5f};
        beside.position = {L.toggleCaptionGap, 0.0f};
        beside.size = {L.toggleCaptionWidth, 0.0f};
        beside.ApplyTo(*rect);
    }
    if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
        text->SetColor(L.text);
        text->SetFontSize(L.gaugeFont);
        text->SetAlignment(engine::TextAnchor::MiddleLeft);
        labels.push_back({text, "simulation_light"});
    }
}

/// Returns the height of the gauge strip's bottom edge.
float BuildGauges(MicroEnv& env, engine::Transform& main, const Insets& in, const Fit& fit,
                  Labels& labels) {
    const auto& L = kLayout;
    const float gaugeY = in.bottom + (L.toolSize + L.gaugeGap) * fit.bottom;
    engine::RectTransform* gauges = UiFactory::Rect(main, "Gauges", Bottom(L.gaugeStrip, gaugeY));
    if (fit.bottom < 1.0f) gauges->SetLocalScale(engine::Vec3(fit.bottom, fit.bottom, 1.0f));
    labels.push_back({UiFactory::Label(*gauges, "OxygenLabel", "oxygen", TopLeft(L.oxygenLabel),
                                       L.gaugeFont),
                      "simulation_oxygen"});
    // Dark tracks behind the gauges, so an empty gauge still shows where it is.
    UiFactory::Panel(*gauges, "OxygenTrack", TopLeft(L.oxygenGauge), L.track);
    UiFactory::Panel(*gauges, "HeatTrack", TopLeft(L.heatGauge), L.track);
    env.oxygenPercent = UiFactory::Bar(*gauges, "OxygenGauge", TopLeft(L.oxygenGauge), L.oxygen, 0.0f);
    labels.push_back(
        {UiFactory::Label(*gauges, "HeatLabel", "heat", TopLeft(L.heatLabel), L.gaugeFont),
         "simulation_heat"});
    env.heatPercent = UiFactory::Bar(*gauges, "HeatGauge", TopLeft(L.heatGauge), L.heat, 0.0f);
    env.lightToggle =
        UiFactory::Toggle(*gauges, "LightToggle", "light", TopLeft(L.lightToggle), false);
    if (auto* box = env.lightToggle->GetGameObject().GetComponent<engine::Image>())
        box->SetColor(L.toggleBox);
    PutCaptionBeside(*env.lightToggle.Get(), labels);
    return gaugeY;
}

void BuildHint(GameManager& gm, engine::Transform& main, const Insets& in, float gaugeY) {
    const auto& L = kLayout;
    engine::RectTransform* hintArea = UiFactory::Rect(main, "HintArea", Bottom(L.hintArea, gaugeY));
    Box hint = L.hint;
    hint.y = in.hintY;
    gm.toolHint = UiFactory::Label(*hintArea, "ToolHint", "", Bottom(hint), L.hintFont);
    gm.toolHint->SetColor(L.text.WithAlpha(0.0f));
}

void BuildSettings(GameManager& gm, engine::Transform& main, const Insets& in, Labels& labels) {
    const auto& L = kLayout;
    engine::Image* settings = UiFactory::Panel(main, "SettingPanel",
                                               TopRight(L.settings, in.top + L.barHeight),
                                               L.settingsPanel);
    engine::Transform& panel = settings->GetTransform();
    gm.SettingPanel = &settings->GetGameObject();
    labels.push_back(
        {UiFactory::Label(panel, "Title", "language", TopLeft(L.settingsTitle), L.titleFont),
         "simulation_language"});
    engine::Button* languages[5] = {};
    for (int i = 0; i < 5; ++i)
        languages[i] = MakeButton(panel, "BTN_Language", L.languageNames[i],
                                  TopLeft(L.languageButton, L.languageTop + L.languageStep * i));
    gm.BTN_ChineseSimplified = languages[0];
    gm.BTN_ChineseTraditional = languages[1];
    gm.BTN_English = languages[2];
    gm.BTN_Japanese = languages[3];
    gm.BTN_Korean = languages[4];
    labels.push_back(
        {UiFactory::Label(panel, "GravityLabel", "gravity", TopLeft(L.gravityLabel), L.gravityFont),
         "simulation_gravity"});
    gm.gravityInput = UiFactory::InputField(panel, "GravityInput", TopLeft(L.gravityInput), "1");
    gm.btn_setGravity = MakeButton(panel, "btn_setGravity", "set", TopLeft(L.gravitySet));
    labels.push_back({Caption(gm.btn_setGravity.Get()), "simulation_set"});
    settings->GetGameObject().SetActive(false);
}

void BuildDishControls(DishControls& controls, engine::Transform& main, const Insets& in,
                       Labels& labels) {
    const auto& L = kLayout;
    controls.BTN_Graph = MakeButton(main, "BTN_Graph", "graph", TopRight(L.graph, in.top));
    if (engine::Text* caption = Caption(controls.BTN_Graph.Get())) {
        caption->SetFontSize(L.sideFont);
        labels.push_back({caption, "simulation_graph"});
    }
    controls.BTN_Speed = MakeButton(main, "BTN_Speed", "x1", TopRight(L.speed, in.top));
    controls.speedText = Caption(controls.BTN_Speed.Get());
    if (controls.speedText) controls.speedText->SetFontSize(L.sideFont);
}

void BuildDishNotices(DishControls& controls, engine::Transform& main, const Insets& in,
                      float gaugeY, Labels& labels) {
    const auto& L = kLayout;
    const bool landscape = IsLandscapeScreen();
    engine::RectTransform* area =
        UiFactory::Rect(main, "NoticeArea",
                        landscape ? Bottom(L.landscapeNoticeArea) : Bottom(L.hintArea, gaugeY));
    const float noticeY = landscape ? 0.0f : in.hintY;
    const float noticeWidth = landscape ? L.landscapeNoticeArea.w : L.dishHint.w;
    Box place = L.banner;
    place.y = noticeY;
    engine::Image* banner = UiFactory::Panel(*area, "PausedBanner", Bottom(place), L.banner_);
    banner->SetShape(engine::Image::Shape::RoundedRectangle);
    banner->SetCornerRadius(24.0f);
    // The notices only tell; taps go through them.
    banner->SetRaycastTarget(false);
    engine::Text* paused = UiFactory::Label(banner->GetTransform(), "PausedText", "paused",
                                            UiPlace::Fill(), L.bannerFont);
    paused->SetRaycastTarget(false);
    labels.push_back({paused, "simulation_paused"});
    controls.pausedBanner = &banner->GetGameObject();
    banner->GetGameObject().SetActive(false);
    place = L.dishHint;
    place.y = noticeY;
    place.w = noticeWidth;
    controls.dishHint = UiFactory::Label(*area, "DishHint", "", Bottom(place), L.dishHintFont);
    controls.dishHint->SetRaycastTarget(false);
    controls.dishHint->SetColor(L.text);
    controls.dishHint->GetGameObject().SetActive(false);
}

void BindLabels(GameManager& gm, const Labels& labels) {
    for (const LabelKey& l : labels) {
        if (!l.label) continue;
        l.label->SetColor(kLayout.text);
        l.label->GetGameObject().AddComponent<LGKey>(l.key);
        gm.LanguageText.emplace_back(l.label);
    }
}

}  // namespace

engine::Color DesignPlateColor(std::size_t index) { return kLayout.plates[index % 4]; }

const std::vector<std::string>& MainSceneLabelKeys() {
    static const std::vector<std::string> keys = {
        "simulation_start",   "simulation_pause",   "simulation_play",   "simulation_stop",
        "simulation_library", "simulation_setting", "simulation_oxygen", "simulation_heat",
        "simulation_light",   "simulation_gravity", "simulation_set",    "simulation_language"};
    return keys;
}

MainPanelPlaces BuildMainPanels(GameManager& gm, MicroEnv& env, DishControls& controls) {
    const auto& L = kLayout;
    const Insets& in = InsetsFor(DataCenter::deviceType);
    engine::Canvas* canvas = UiFactory::ScreenCanvas("Canvas", CanvasMatch(DataCenter::deviceType));
    auto* scaler = canvas->GetGameObject().GetComponent<engine::CanvasScaler>();
    if (IsLandscapeScreen()) scaler->SetReferenceResolution(kLandscapeCanvas);
    const float width = CanvasWidth(*scaler);
    const Fit fit = FitFor(width);
    gm.canvas_main = canvas;
    engine::RectTransform* main =
        UiFactory::Rect(canvas->GetTransform(), "MainPanel", UiPlace::Fill());
    gm.MainPanel = &main->GetGameObject();

    Labels labels;
    BuildRunControls(gm, *main, in, fit, labels);
    BuildPopulation(gm, *main, in, width, fit, labels);
    BuildToolRow(gm, *main, in, fit, labels);
    BuildDishControls(controls, *main, in, labels);
    const float gaugeY = BuildGauges(env, *main, in, fit, labels);
    BuildHint(gm, *main, in, gaugeY);
    BuildDishNotices(controls, *main, in, gaugeY, labels);
    // The family tree's button is built with the tree; its place is kept here, before the
    // settings panel, so the open panel covers it as it covers the other controls.
    engine::RectTransform* treePlace = UiFactory::Rect(
        *main, "TreeButtonPlace", fit.treeInBar ? TopLeft(L.tree, in.top) : TopRight(L.sideTree, in.top));
    BuildSettings(gm, *main, in, labels);
    BindLabels(gm, labels);
    return {&main->GetTransform(), ToolRowPlace(in), &treePlace->GetTransform(),
            fit.treeInBar ? L.treeFont : L.sideFont};
}

}  // namespace petri
