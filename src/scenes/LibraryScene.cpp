// Builds the library scene. Every value the scene chooses is in the tables at the top:
// colours, the card, the grid, the bars and panels, and one layout per screen shape, all
// in canvas units of the 1080 x 1920 reference. Phones match the width, tall phones and
// tablets the height, so a tall phone's canvas is about 890 units wide and a tablet's
// about 1440.
//
// The cards live in a canvas drawn into a render texture (so their 3D models can be
// switched off as one, behind the settings panel and the designer); the raw image that
// shows the texture passes taps and drags on to that canvas.

#include "scenes/LibraryScene.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/FrameSharpness.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "library/DesignImport.h"
#include "library/LibraryItem.h"
#include "library/LibraryManager.h"
#include "library/LibraryStart.h"
#include "library/MicroSetting.h"
#include "localisation/LGKey.h"
#include "organism/BodyModels.h"
#include "scenes/DesignPicker.h"
#include "scenes/ScreenShape.h"
#include "scenes/DesignerPanelBuilder.h"
#include "scenes/RunFile.h"
#include "scenes/RunImport.h"
#include "scenes/SavedRunPanel.h"
#include "scenes/SharedStateSetup.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec2;

namespace {

// ---- colours ----
constexpr Color kBackground{0.06f, 0.08f, 0.11f, 1.0f};
constexpr Color kViewBackground{0.09f, 0.12f, 0.16f, 1.0f};
constexpr Color kHeaderColor{0.1f, 0.14f, 0.2f, 1.0f};
constexpr Color kBarColor{0.1f, 0.14f, 0.2f, 0.96f};
constexpr Color kButtonColor{0.2f, 0.45f, 0.62f, 1.0f};
constexpr Color kPlayColor{0.25f, 0.62f, 0.38f, 1.0f};
constexpr Color kCancelColor{0.55f, 0.3f, 0.3f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kDimTextColor{0.7f, 0.76f, 0.82f, 1.0f};
constexpr Color kCardColor{0.16f, 0.2f, 0.26f, 1.0f};
constexpr Color kCardSelectedColor{0.25f, 0.5f, 0.36f, 1.0f};
constexpr Color kPanelColor{0.12f, 0.16f, 0.22f, 0.97f};
constexpr Color kShadeColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kChipColor{0.25f, 0.3f, 0.38f, 1.0f};
constexpr Color kNoticeColor{1.0f, 0.8f, 0.45f, 1.0f};
// The cards' models are lit from the upper left, with a soft ambient fill.
constexpr engine::Vec3 kSunEuler{30.0f, 200.0f, 0.0f};
constexpr Color kAmbient{0.55f, 0.58f, 0.62f, 1.0f};

// ---- the card (one grid cell) ----
constexpr Vec2 kCardSize{300.0f, 380.0f};
constexpr Vec2 kCardSpacing{40.0f, 40.0f};
constexpr float kCardModelY = 30.0f;     // model centre above the card's centre
/// A selected card grows to 1.15 and draws its background this far inside its edges, so
/// two grown neighbours keep a gap (about 27 units across, 15 down) instead of touching.
constexpr float kCardSelectedInset = 14.0f;
/// Magnifies the card's model root (which holds a model at scale 90 times the design's
/// size) so designs of size 0.25 to 0.85 fill a 300-unit card.
constexpr float kCardModelStage = 3.0f;
constexpr float kCardNameHeight = 56.0f;  // below the detail button, so they never overlap
constexpr float kCardButtonHeight = 64.0f;
constexpr float kCardToggleSize = 90.0f;
constexpr int kCardFontSize = 32;
constexpr int kCardRotateSpeed = BodyModels::kRotateSpeed;
/// The grid's canvas is never narrower than its widest block plus two of these margins,
/// so a narrow view scales the grid down instead of cutting off its outer cards.
constexpr float kGridMinMargin = 50.0f;
constexpr float kGridTop = 40.0f;
/// Cards across: a phone's 3 make a block 980 wide, a tablet's 5 one 1660 wide; the
/// controller centres that block in the view.
constexpr int kGridColumnsPhone = 3;
constexpr int kGridColumnsTablet = 5;

// ---- header, bar and panels ----
constexpr int kTitleFontSize = 64;
/// The notice line over the top of the grid, and the restore offer centred below it.
constexpr float kNoticeHeight = 60.0f;
constexpr int kNoticeFontSize = 30;
constexpr Vec2 kRestoreButtonSize{360.0f, 100.0f};
constexpr float kRestoreButtonGap = 10.0f;
constexpr int kButtonFontSize = 40;
constexpr int kBarFontSize = 34;  // four to a bar, "Environment" included
/// The button bar's slots, equal shares of its width: Environment, Import, New, Select
/// (Cancel and Play take the last two while designs are being picked).
constexpr int kBarSlots = 4;
constexpr float kEnvPanelWidth = 820.0f;
constexpr float kEnvPanelHeight = 700.0f;
constexpr Vec2 kEnvCloseSize{200.0f, 80.0f};
constexpr float kEnvCloseMargin = 30.0f;
/// Population caps a player may choose for a run; the first is the default.
constexpr int kPopulationCaps[] = {RunSettings::kDefaultPopulationCap, 500, 1000, 2000};
// The import panel: a title, the field a code is pasted into, a message line, and a row of
// three buttons (Paste, Import, Close).
constexpr float kImportPanelWidth = 820.0f;
constexpr float kImportPanelHeight = 560.0f;
constexpr float kImportFieldHeight = 170.0f;
constexpr float kImportMargin = 40.0f;
constexpr float kImportButtonGap = 20.0f;
constexpr float kImportButtonTop = 430.0f;
constexpr float kImportButtonHeight = 100.0f;
constexpr int kImportFieldFontSize = 30;
constexpr int kImportMessageFontSize = 28;
/// Between the button bar and the saved run's strip above it.
constexpr float kSavedRunGap = 12.0f;
constexpr float kSettingsWidth = 760.0f;
constexpr float kSettingsHeight = 1100.0f;
constexpr float kSettingsButtonHeight = 120.0f;
// The sharpness rows under the Cell demo, where the frame's pixels can be chosen: a title
// and a row of three levels; the panel grows by their height.
constexpr float kSharpnessTitleTop = 260.0f;  // from the language buttons' end: under Cell demo
constexpr float kSharpnessTitleHeight = 60.0f;
constexpr float kSharpnessButtonsTop = 330.0f;
constexpr float kSharpnessButtonHeight = 100.0f;
constexpr float kSharpnessButtonGap = 20.0f;
constexpr float kSharpnessRowsHeight = 190.0f;
constexpr int kSharpnessTitleFontSize = 40;
constexpr float kSelectVolume = 0.7f;
constexpr float kStartOxygen = LibraryEnvironmentStart::oxygen;
constexpr float kStartHeat = LibraryEnvironmentStart::heat;
constexpr bool kStartLight = LibraryEnvironmentStart::light;

// One layout per screen shape.
struct Layout {
    float topInset;      // status bar or notch
    float bottomInset;   // home bar
    float headerHeight;  // HeadArea, below the top inset
    float barHeight;     // the button bar at the bottom
    // Taken off the width of each button inside its equal slot, half on either side, so
    // neighbouring buttons end up exactly this far apart.
    float buttonGap;
};

// The values are positional, in the order of Layout's fields. The two insets are added to the
// header's and the bar's heights: on iphonex the header covers 110 + 150 = 260 units and the bar
// 70 + 150 = 220, and the view gets what lies between them. A device type without its own case
// gets the phone layout.
Layout LayoutFor(DeviceType device) {
    switch (device) {
        case DeviceType::iphonex: return {110.0f, 70.0f, 150.0f, 150.0f, 14.0f};
        case DeviceType::ipad: return {40.0f, 30.0f, 150.0f, 150.0f, 30.0f};
        // A phone's header sits at the very top and the view starts 256 below it.
        default: return {0.0f, 20.0f, 256.0f, 150.0f, 24.0f};
    }
}

// Labels and their keys; the five language buttons are written in their own language.
struct LanguageButton {
    const char* name;
    const char* label;
};
// The order must match the slots array in BuildSettingsPanel, which pairs entry i here with the
// i-th button handle there. The labels carry no LGKey, so they are not tied to a translation.
constexpr LanguageButton kLanguageButtons[] = {
    {"BTN_ChineseSimplified", "简体中文"}, {"BTN_ChineseTraditional", "繁體中文"},
    {"BTN_English", "English"},            {"BTN_Japanese", "日本語"},
    {"BTN_Korean", "한국어"},
};

// ---- helpers ----

UiPlace Stretch(float bottom, float top) {
    UiPlace p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    // With both anchors stretched, the size is a difference from the parent's and the position
    // moves the centre. For bottom 220 and top 260 the rectangle is 480 shorter and sits 20 lower,
    // so its edges land 240 - 20 = 220 above the parent's bottom and 240 + 20 = 260 below its top.
    // This counts on a centred pivot.
    p.position = {0.0f, (bottom - top) * 0.5f};
    p.size = {0.0f, -(bottom + top)};
    return p;
}

// A full-width strip whose upper edge lies `top` units below the parent's. The pivot is on that
// upper edge, so changing the height moves only the lower edge; y points up, hence the minus sign.
UiPlace TopBand(float top, float height) {
    UiPlace p;
    p.anchorMin = {0.0f, 1.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 1.0f};
    p.position = {0.0f, -top};
    p.size = {0.0f, height};
    return p;
}

// The mirror of TopBand: the pivot is on the lower edge, so `bottom` is the distance of that edge
// from the parent's bottom and extra height grows upwards.
UiPlace BottomBand(float bottom, float height) {
    UiPlace p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 0.0f};
    p.pivot = {0.5f, 0.0f};
    p.position = {0.0f, bottom};
    p.size = {0.0f, height};
    return p;
}

// Relies on the factory putting a button's label at child 0. A null button, a null first child or
// a child without a Text gives null, so callers test the result before styling it.
engine::Text* Caption(engine::Button* button) {
    engine::Transform* child = button ? button->GetTransform().GetChild(0) : nullptr;
    return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

/// A button whose label is bound to `key` (and listed for re-labelling).
engine::Button* KeyedButton(LibraryManager& lm, engine::Transform& parent, const char* name,
                            const char* key, const char* fallback, const UiPlace& place,
                            Color color) {
    engine::Button* b = UiFactory::Button(parent, name, fallback, place, color);
    if (engine::Text* t = Caption(b)) {
        t->SetColor(kTextColor);
        t->SetFontSize(kButtonFontSize);
        t->GetGameObject().AddComponent<LGKey>(key);
        // The key and this list entry belong together: the LGKey says which phrase the text shows,
        // and the list is how the manager reaches the text. A label given only one of them would
        // be left out when the language changes.
        lm.LanguageText.emplace_back(t);
    }
    return b;
}

// Does for a plain label what KeyedButton does for a caption: colour, key and entry in
// LanguageText. Use UiFactory::Label directly for texts that are not translated, such as the
// notice or a card's name.
engine::Text* KeyedLabel(LibraryManager& lm, engine::Transform& parent, const char* name,
                         const char* key, const char* fallback, const UiPlace& place, int size,
                         engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text* t = UiFactory::Label(parent, name, fallback, place, size, anchor);
    t->SetColor(kTextColor);
    t->GetGameObject().AddComponent<LGKey>(key);
    lm.LanguageText.emplace_back(t);
    return t;
}

// ---- the card template ----

GameObject* BuildCard(engine::Transform* parent) {
    engine::RectTransform* rect =
        UiFactory::Rect(*parent, "UnitItem", UiPlace::TopLeft(0, 0, kCardSize.x, kCardSize.y));
    // Centred, so a selected card grows evenly into the gaps around it.
    rect->SetPivot(Vec2(0.5f, 0.5f));
    GameObject& card = rect->GetGameObject();
    auto* item = card.AddComponent<LibraryItem>();
    item->color_selected = kCardSelectedColor;
    item->selectedInset = kCardSelectedInset;
    item->rotateSpeed = kCardRotateSpeed;
    engine::Image* bg = UiFactory::Panel(*rect, "Background", UiPlace::Fill(), kCardColor);
    bg->SetShape(engine::Image::Shape::RoundedRectangle);
    bg->SetRaycastTarget(false);
    item->background = bg;
    engine::RectTransform* stage =
        UiFactory::Rect(*rect, "ModelStage", UiPlace::At(0, kCardModelY, 10, 10));
    stage->GetTransform().SetLocalScale(engine::Vec3(kCardModelStage));
    engine::RectTransform* modelRoot =
        UiFactory::Rect(*stage, "ModelRoot", UiPlace::At(0, 0, 10, 10));
    item->modelRoot = &modelRoot->GetTransform();
    engine::Button* detail = UiFactory::Button(
        *rect, "BTN_Detail", "", UiPlace::Fill(0, kCardButtonHeight, 0, 0), Color(1, 1, 1, 0));
    item->BTN_Detail = detail;
    engine::Toggle* toggle = UiFactory::Toggle(
        *rect, "Toggle", "", UiPlace::Fill(0, 0, 0, 0), false);
    item->toggle = toggle;
    if (auto* image = toggle->GetGameObject().GetComponent<engine::Image>())
        image->SetColor(Color(1, 1, 1, 0.001f));
    // A tick in the corner while selected.
    if (engine::Transform* check = toggle->GetTransform().GetChild(0)) {
        auto* checkRect = check->GetGameObject().GetComponent<engine::RectTransform>();
        UiPlace::TopLeft(kCardSize.x - kCardToggleSize - 12, 12, kCardToggleSize, kCardToggleSize)
            .ApplyTo(*checkRect);
        if (auto* image = check->GetGameObject().GetComponent<engine::Image>()) {
            image->SetColor(Color(0.55f, 0.95f, 0.6f, 1.0f));
            image->SetShape(engine::Image::Shape::Circle);
        }
    }
    engine::Text* name = UiFactory::Label(*rect, "Name", "", BottomBand(4, kCardNameHeight),
                                          kCardFontSize);
    name->SetColor(kDimTextColor);
    item->nameText = name;
    return &card;
}

// ---- sections ----

struct Canvases {
    engine::Canvas* library = nullptr;
    engine::Canvas* render = nullptr;
};

Canvases BuildCanvases(LibraryManager& lm) {
    Canvases c;
    c.library = UiFactory::ScreenCanvas("canvas_library", 0.0f);
    if (IsLandscapeScreen())
        c.library->GetGameObject().GetComponent<engine::CanvasScaler>()->SetReferenceResolution(
            kLandscapeCanvas);
    c.render = UiFactory::ScreenCanvas("canvas_lib_render", 0.0f);
    c.render->SetRenderMode(engine::Canvas::RenderMode::RenderTexture);
    // Its scale is set from the view by the controller, not by a scaler.
    if (auto* scaler = c.render->GetGameObject().GetComponent<engine::CanvasScaler>())
        scaler->SetEnabled(false);
    GameObject* cam = GameObject::Create("camera_lib_render");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = kViewBackground;
    camera->cullingMask = 0;  // it only clears the view; the cards draw themselves
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetLocalEulerAngles(kSunEuler);
    sun->AddComponent<engine::Light>();
    engine::RenderSettings::SetAmbientLight(kAmbient);
    lm.canvas_library = c.library;
    lm.canvas_lib_render = c.render;
    lm.camera_lib_render = camera;
    return c;
}

void BuildGrid(LibraryManager& lm, engine::Canvas& render, const engine::Template* card,
               DeviceType device) {
    engine::ScrollRect* scroll =
        UiFactory::ScrollView(render.GetTransform(), "LibraryScroll", UiPlace::Fill(), 0.0f);
    if (auto* image = scroll->GetGameObject().GetComponent<engine::Image>())
        image->SetColor(Color(kViewBackground.r, kViewBackground.g, kViewBackground.b, 0.0f));
    engine::RectTransform* content = scroll->Content();
    content->GetGameObject().SetName("UnitParent");
    auto* grid = content->GetGameObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kCardSize);
    grid->SetSpacing(kCardSpacing);
    grid->SetColumnCount(device == DeviceType::ipad ? kGridColumnsTablet : kGridColumnsPhone);
    grid->SetPaddingTop(kGridTop);
    grid->SetFitHeight(true);
    lm.UnitParent = &content->GetTransform();
    lm.minGridMargin = kGridMinMargin;
    lm.UnitItem = card;
}

void BuildHeader(LibraryManager& lm, engine::Transform& panel, const Layout& l) {
    // The header reaches up under the status bar; its contents stay below it.
    engine::Image* head = UiFactory::Panel(panel, "HeadArea",
                                           TopBand(0.0f, l.topInset + l.headerHeight), kHeaderColor);
    head->SetRaycastTarget(false);
    lm.HeadArea = &head->GetGameObject();
    KeyedLabel(lm, head->GetTransform(), "Title", "library_title", "Library",
               UiPlace::Fill(40, 0, 40, l.topInset), kTitleFontSize, engine::TextAnchor::MiddleLeft);
    const float noticeTop = l.topInset + l.headerHeight;
    engine::Text* notice = UiFactory::Label(panel, "Notice", "", TopBand(noticeTop, kNoticeHeight),
                                            kNoticeFontSize);
    notice->SetColor(kNoticeColor);
    notice->GetGameObject().SetActive(false);
    lm.noticeText = notice;
    UiPlace restore;
    restore.anchorMin = restore.anchorMax = {0.5f, 1.0f};
    restore.pivot = {0.5f, 1.0f};
    restore.position = {0.0f, -(noticeTop + kNoticeHeight + kRestoreButtonGap)};
    restore.size = kRestoreButtonSize;
    lm.BTN_Restore = KeyedButton(lm, panel, "BTN_Restore", "library_restore", "Restore", restore, kPlayColor);
    lm.BTN_Restore->GetGameObject().SetActive(false);
}

void BuildView(LibraryManager& lm, engine::Transform& panel, const Layout& l) {
    engine::RectTransform* rect = UiFactory::Rect(
        panel, "rawImage_lib", Stretch(l.bottomInset + l.barHeight, l.topInset + l.headerHeight));
    auto* raw = rect->GetGameObject().AddComponent<engine::RawImage>();
    // The cards are in another canvas and this image merely shows their picture, so without
    // forwarding, taps and drags would stop here and the grid could be neither scrolled nor
    // pressed.
    raw->SetForwardsPointer(true);
    lm.rawImage_lib = raw;
}

void BuildButtonBar(LibraryManager& lm, DesignImport& import, engine::Transform& panel,
                    const Layout& l) {
    // The bar's colour runs down to the screen's edge, behind the home bar, which is why the
    // bottom inset is part of its height.
    engine::Image* bar =
        UiFactory::Panel(panel, "ButtonBar", BottomBand(0, l.bottomInset + l.barHeight), kBarColor);
    // Lifts the buttons from the middle of the bar to the middle of the part above the inset. On
    // iphonex the bar is 220 tall with its middle at 110; adding 35 gives 145, which is 70 + 150 /
    // 2.
    const float y = l.bottomInset * 0.5f;
    // Equal shares of the bar's width, so four buttons fit every screen shape.
    auto at = [&](int slot) {
        UiPlace p;
        // The horizontal anchors are fractions of the bar's width: slot 1 runs from 0.25 to 0.5.
        // Both vertical anchors are 0.5, so in the size below the width is relative to the slot
        // while the height is absolute, 150 - 30 = 120.
        p.anchorMin = {static_cast<float>(slot) / kBarSlots, 0.5f};
        p.anchorMax = {static_cast<float>(slot + 1) / kBarSlots, 0.5f};
        p.position = {0.0f, y};
        p.size = {-l.buttonGap, l.barHeight - 30.0f};
        return p;
    };
    engine::Transform& t = bar->GetTransform();
    // Normal mode: Env, Import, New, Select (Dish and Settings sit in the header's corner).
    lm.BTN_Env = KeyedButton(lm, t, "BTN_Env", "ui_environment", "Environment", at(0), kButtonColor);
    import.BTN_Import = KeyedButton(lm, t, "BTN_Import", "library_import", "Import", at(1), kButtonColor);
    // Slots 2 and 3 each receive two buttons, one per mode. This function leaves both pairs
    // active, so the code that switches modes must hide one pair whenever it shows the other.
    lm.BTN_Add = KeyedButton(lm, t, "BTN_Add", "ui_create", "New", at(2), kButtonColor);
    lm.BTN_Select = KeyedButton(lm, t, "BTN_Select", "library_select", "Select", at(3), kPlayColor);
    // Selection mode: Cancel and Play take the places of New and Select.
    lm.BTN_Cancel = KeyedButton(lm, t, "BTN_Cancel", "ui_cancel", "Cancel", at(2), kCancelColor);
    lm.BTN_Play = KeyedButton(lm, t, "BTN_Play", "ui_play", "Play", at(3), kPlayColor);
    // KeyedButton has already applied the larger general size, so this has to come after all six
    // buttons exist. A button added to the bar must be added to this list too, or its caption will
    // be bigger than the rest.
    for (engine::Button* b : {lm.BTN_Env.Get(), import.BTN_Import.Get(), lm.BTN_Add.Get(),
                              lm.BTN_Select.Get(), lm.BTN_Cancel.Get(), lm.BTN_Play.Get()})
        if (engine::Text* c = Caption(b)) c->SetFontSize(kBarFontSize);
}

void BuildImportPanel(LibraryManager& lm, DesignImport& import, engine::Transform& panel,
                      const Layout& l) {
    UiPlace place;
    place.anchorMin = place.anchorMax = {0.5f, 0.0f};
    place.pivot = {0.5f, 0.0f};
    place.position = {0.0f, l.bottomInset + l.barHeight + 20.0f};
    place.size = {kImportPanelWidth, kImportPanelHeight};
    engine::Image* box = UiFactory::Panel(panel, "ImportPanel", place, kPanelColor);
    box->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = box->GetTransform();
    KeyedLabel(lm, t, "ImportTitle", "library_import_title", "Paste a design code or a run",
               UiPlace::TopLeft(40, 20, kImportPanelWidth - 80, 80), 40, engine::TextAnchor::MiddleLeft);
    engine::InputField* field = UiFactory::InputField(
        t, "Input_Code", UiPlace::TopLeft(40, 110, kImportPanelWidth - 80, kImportFieldHeight));
    // A long paste stays inside the field instead of covering the screen; the field takes
    // one character more than the largest run file, so a larger paste is refused as such.
    field->GetGameObject().AddComponent<engine::RectMask2D>();
    field->SetCharacterLimit(static_cast<int>(RunFile::kMaxBytes) + 1);
    if (engine::Text* text = field->TextComponent()) {
        text->SetFontSize(kImportFieldFontSize);
        text->SetAlignment(engine::TextAnchor::MiddleLeft);
    }
    engine::Text* message = UiFactory::Label(
        t, "Text_ImportMessage", "", UiPlace::TopLeft(40, 290, kImportPanelWidth - 80, 120),
        kImportMessageFontSize, engine::TextAnchor::MiddleLeft);
    message->SetColor(kNoticeColor);
    message->GetGameObject().SetActive(false);
    const float third = (kImportPanelWidth - 2 * kImportMargin - 2 * kImportButtonGap) / 3;
    const auto slot = [third](int i) {
        return UiPlace::TopLeft(kImportMargin + i * (third + kImportButtonGap), kImportButtonTop, third,
                                kImportButtonHeight);
    };
    // A phone has no paste key: the button puts the clipboard's text into the field.
    import.BTN_ImportPaste = KeyedButton(lm, t, "BTN_ImportPaste", "library_import_paste", "Paste",
                                         slot(0), kButtonColor);
    import.BTN_ImportConfirm = KeyedButton(lm, t, "BTN_ImportConfirm", "library_import_confirm",
                                           "Import", slot(1), kPlayColor);
    import.BTN_ImportClose = KeyedButton(lm, t, "BTN_ImportClose", "ui_close", "Close", slot(2),
                                         kCancelColor);
    // A pasted run is offered in the import button's place.
    import.BTN_ReplayRun = KeyedButton(lm, t, "BTN_ReplayRun", "library_replay", "Replay", slot(1),
                                       kPlayColor);
    import.importPanel = &box->GetGameObject();
    import.Input_Code = field;
    import.Text_ImportMessage = message;
}

// Needs lm.HeadArea, so it must follow BuildHeader.
void BuildHeaderButtons(LibraryManager& lm, const Layout& l) {
    engine::Transform& head = lm.HeadArea->GetTransform();
    UiPlace settings;
    settings.anchorMin = settings.anchorMax = {1.0f, 0.5f};
    settings.pivot = {1.0f, 0.5f};
    // Anchor and pivot are on the right, so -30 is the gap to the header's right edge. Half the
    // top inset downwards centres the button in the part below the status bar: on iphonex 130 + 55
    // = 185 from the top, which is 110 + 150 / 2.
    settings.position = {-30.0f, -l.topInset * 0.5f};
    settings.size = {220.0f, l.headerHeight - 40.0f};
    lm.BTN_Setting = KeyedButton(lm, head, "BTN_Setting", "ui_settings", "Settings", settings,
                                 kButtonColor);
    UiPlace dish = settings;
    // Settings occupies 30 to 250 units from the right edge, so a right edge at 270 leaves a gap
    // of 20 between the two buttons.
    dish.position = {-270.0f, -l.topInset * 0.5f};
    lm.BTN_Main = KeyedButton(lm, head, "BTN_Main", "library_dish", "Dish", dish, kButtonColor);
}

// Lays out a title with a slider under it, 140 units in all counted from `top`. The slider is
// handed back through `out`, and the return value is the label for its number.
engine::Text* SliderRow(LibraryManager& lm, engine::Transform& panel, const char* name,
                        const char* key, const char* fallback, float top, float value,
                        engine::Handle<engine::Slider>& out) {
    KeyedLabel(lm, panel, (std::string(name) + "_title").c_str(), key, fallback,
               UiPlace::TopLeft(40, top, 300, 80), 40, engine::TextAnchor::MiddleLeft);
    engine::Slider* slider =
        UiFactory::Slider(panel, name, UiPlace::TopLeft(40, top + 80, kEnvPanelWidth - 80, 60), value);
    // The slider's centre is 110 below `top`, and the label's centre is 70 above that, at 40,
    // level with the middle of the 80-unit title row.
    engine::Text* label = UiFactory::Label(slider->GetTransform(), "Value", "",
                                           UiPlace::At(0, 70, 300, 60), 36);
    label->SetColor(kTextColor);
    out = slider;
    return label;
}

void BuildEnvironmentPanel(LibraryManager& lm, engine::Transform& panel, const Layout& l) {
    UiPlace place;
    place.anchorMin = place.anchorMax = {0.5f, 0.0f};
    place.pivot = {0.5f, 0.0f};
    place.position = {0.0f, l.bottomInset + l.barHeight + 20.0f};
    place.size = {kEnvPanelWidth, kEnvPanelHeight};
    engine::Image* env = UiFactory::Panel(panel, "EnvironmentPanel", place, kPanelColor);
    env->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = env->GetTransform();
    SliderRow(lm, t, "slider_Oxygen", "ui_oxygen", "Oxygen", 20, kStartOxygen, lm.slider_Oxygen);
    SliderRow(lm, t, "slider_Heat", "ui_heat", "Heat", 230, kStartHeat, lm.slider_Heat);
    engine::Toggle* light = UiFactory::Toggle(t, "toggle_Light", "Light",
                                              UiPlace::TopLeft(40, 430, 70, 70), kStartLight);
    if (engine::Transform* label = light->GetTransform().GetChild(1)) {
        if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
            text->SetColor(kTextColor);
            text->GetGameObject().AddComponent<LGKey>("ui_light");
            lm.LanguageText.emplace_back(text);
        }
    }
    lm.toggle_Light = light;
    KeyedLabel(lm, t, "PopulationCap_title", "ui_population", "Population",
               UiPlace::TopLeft(40, 520, 400, 60), 40, engine::TextAnchor::MiddleLeft);
    float x = 40.0f;
    for (int cap : kPopulationCaps) {
        engine::Toggle* choice =
            UiFactory::Toggle(t, "PopulationCap_" + std::to_string(cap), std::to_string(cap),
                              UiPlace::TopLeft(x, 590, 175, 80), cap == kPopulationCaps[0]);
        // A chip: the number inside its box, the box lit while chosen.
        if (engine::Transform* label = choice->GetTransform().GetChild(1)) {
            UiPlace::Fill().ApplyTo(*label->GetGameObject().GetComponent<engine::RectTransform>());
            if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
                text->SetColor(kTextColor);
                text->SetAlignment(engine::TextAnchor::MiddleCenter);
            }
        }
        if (auto* box = choice->GetGameObject().GetComponent<engine::Image>()) box->SetColor(kChipColor);
        lm.populationCapChoices.emplace_back(cap, choice);
        x += 190.0f;
    }
    lm.BTN_EnvClose = KeyedButton(lm, t, "BTN_EnvClose", "ui_close", "Close",
                                  UiPlace::TopLeft(kEnvPanelWidth - kEnvCloseMargin - kEnvCloseSize.x,
                                                   kEnvCloseMargin, kEnvCloseSize.x, kEnvCloseSize.y),
                                  kCancelColor);
    if (engine::Text* c = Caption(lm.BTN_EnvClose.Get())) c->SetFontSize(kBarFontSize);
    lm.EnvironmentPanel = &env->GetGameObject();
}

// Low / Standard / High, `top` below the panel's top; the level in use is drawn green.
void BuildSharpnessRows(LibraryManager& lm, engine::Transform& box, MicroSetting& setting, float top) {
    engine::RectTransform* row = UiFactory::Rect(
        box, "SharpnessRow",
        UiPlace::TopLeft(0, top + kSharpnessTitleTop, kSettingsWidth, kSharpnessRowsHeight));
    engine::Transform& r = row->GetTransform();
    KeyedLabel(lm, r, "SharpnessTitle", "settings_sharpness", "Sharpness",
               UiPlace::TopLeft(80, 0, kSettingsWidth - 160, kSharpnessTitleHeight),
               kSharpnessTitleFontSize);
    struct Level {
        const char* name;
        const char* key;
        const char* fallback;
        engine::Handle<engine::Button>* slot;
    };
    const Level levels[] = {
        {"BTN_SharpnessLow", "settings_sharpness_low", "Low", &setting.BTN_SharpnessLow},
        {"BTN_SharpnessStandard", "settings_sharpness_standard", "Standard",
         &setting.BTN_SharpnessStandard},
        {"BTN_SharpnessHigh", "settings_sharpness_high", "High", &setting.BTN_SharpnessHigh},
    };
    const float width = (kSettingsWidth - 160 - 2 * kSharpnessButtonGap) / 3;
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        *levels[i].slot = KeyedButton(
            lm, r, levels[i].name, levels[i].key, levels[i].fallback,
            UiPlace::TopLeft(80 + static_cast<float>(i) * (width + kSharpnessButtonGap),
                             kSharpnessButtonsTop - kSharpnessTitleTop, width, kSharpnessButtonHeight),
            kButtonColor);
    }
    setting.chosenColor = kPlayColor;
    setting.otherColor = kButtonColor;
    setting.sharpnessRow = &row->GetGameObject();
}

void BuildSettingsPanel(LibraryManager& lm, engine::Transform& canvas, GameObject& holder) {
    // The sharpness rows only where the frame's pixels can be chosen.
    const bool sharpness = engine::Engine::Exists() &&
                           engine::Engine::Get().GetSystem<engine::FrameSharpness>() != nullptr;
    const float height = kSettingsHeight + (sharpness ? kSharpnessRowsHeight : 0.0f);
    engine::Image* shade = UiFactory::Panel(canvas, "SettingPanel", UiPlace::Fill(), kShadeColor);
    auto* group = shade->GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    engine::Image* box = UiFactory::Panel(shade->GetTransform(), "Box",
                                          UiPlace::At(0, 0, kSettingsWidth, height), kPanelColor);
    box->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = box->GetTransform();
    auto* setting = holder.AddComponent<MicroSetting>();
    KeyedLabel(lm, t, "Title", "ui_language", "Language", UiPlace::TopRow(30, 100), 48);
    float top = 150.0f;
    engine::Handle<engine::Button>* slots[] = {&setting->BTN_ChineseSimplified,
                                               &setting->BTN_ChineseTraditional,
                                               &setting->BTN_English, &setting->BTN_Japanese,
                                               &setting->BTN_Korean};
    for (std::size_t i = 0; i < std::size(kLanguageButtons); ++i) {
        engine::Button* b = UiFactory::Button(
            t, kLanguageButtons[i].name, kLanguageButtons[i].label,
            UiPlace::TopLeft(80, top, kSettingsWidth - 160, kSettingsButtonHeight - 20), kButtonColor);
        if (engine::Text* c = Caption(b)) {
            c->SetColor(kTextColor);
            c->SetFontSize(kButtonFontSize);
        }
        *slots[i] = b;
        top += kSettingsButtonHeight;
    }
    setting->BTN_Clean = KeyedButton(lm, t, "BTN_Clean", "ui_clean", "Clean",
                                     UiPlace::TopLeft(80, top + 10, (kSettingsWidth - 180) / 2, 100),
                                     kCancelColor);
    setting->BTN_Close = KeyedButton(lm, t, "BTN_Close", "ui_close", "Close",
                                     UiPlace::TopLeft(100 + (kSettingsWidth - 180) / 2, top + 10,
                                                      (kSettingsWidth - 180) / 2, 100),
                                     kPlayColor);
    engine::Button* sandbox = KeyedButton(lm, t, "BTN_Sandbox", "library_sandbox", "Cell demo",
                                          UiPlace::TopLeft(80, top + 140, kSettingsWidth - 160, 100),
                                          kButtonColor);
    sandbox->onClick.AddListener([] {
        engine::Engine& e = engine::Engine::Get();
        if (e.HasScene("Sandbox")) e.LoadScene("Sandbox");
    });
    if (sharpness) BuildSharpnessRows(lm, t, *setting, top);
    setting->settingPanel = &shade->GetGameObject();
    shade->GetGameObject().SetActive(false);
    lm.microSetting = setting;
}

void BuildDesigner(LibraryManager& lm, engine::Scene& scene, engine::Transform& canvas,
                   DeviceType device) {
    DesignerSceneParts parts = BuildDesignerPanel(scene, canvas, device);
    lm.CreatingPanel = parts.creatingPanel;
    // Carousel i describes the same unit type as model list i.
    for (const UnitModelPrefabs& models : lm.unitModelPrefabs) {
        // Matched by unit type and not by position, so the result stays right even if the two
        // lists come in different orders.
        auto it = std::find_if(parts.carousels.begin(), parts.carousels.end(),
                               [&](const UnitTypeModelStruct& c) { return c.unitType == models.unitType; });
        // A type without a carousel still gets an entry, with just its unitType set. Skipping it
        // would shift the later entries and break the match between index i in both lists.
        UnitTypeModelStruct entry;
        entry.unitType = models.unitType;
        if (it != parts.carousels.end()) entry = *it;
        lm.unitTypeModeStructList.push_back(entry);
    }
}

void AttachSelectSound(LibraryManager& lm, GameObject& holder) {
    // The audio system has to be there before a source is added that will play through it.
    engine::AudioSystem::Ensure(engine::Engine::Get());
    auto* select = holder.AddComponent<engine::AudioSource>();
    select->SetClip(engine::SynthClips::Select());
    select->SetVolume(kSelectVolume);
    lm.audio_select = select;
}

}  // namespace

void BuildLibraryScene(engine::Scene& scene, const LibraryStartOptions& start) {
    engine::Engine& engine = engine::Engine::Get();
    // The controller decides the shape again when it wakes; the layout needs it first.
    const DeviceType device = LibraryStart::DeviceTypeForScreen();
    const Layout layout = LayoutFor(device);
    const engine::Template* card = engine.RegisterTemplate("UnitItem", BuildCard);
    const SharedTables tables = LibrarySharedTables(engine);

    GameObject* controller = GameObject::Create("LibraryManager");
    auto* lm = controller->AddComponent<LibraryManager>();
    lm->nextRun = start.nextRun;
    lm->virusColor = tables.virusColor;
    lm->warningColor = tables.warningColor;
    lm->signalColorStruct = tables.signalColors;
    lm->languageFontStruct = tables.fonts;
    lm->unitModelPrefabs = tables.models;

    Canvases canvases = BuildCanvases(*lm);
    engine::Transform& root = canvases.library->GetTransform();
    UiFactory::Panel(root, "Background", UiPlace::Fill(), kBackground)->SetRaycastTarget(false);
    engine::RectTransform* panel = UiFactory::Rect(root, "LibraryPanel", UiPlace::Fill());
    lm->LibraryPanel = &panel->GetGameObject();
    BuildView(*lm, *panel, layout);
    BuildHeader(*lm, *panel, layout);
    BuildHeaderButtons(*lm, layout);
    auto* import = controller->AddComponent<DesignImport>();
    if (start.session) {
        auto* runs = controller->AddComponent<RunImport>();
        runs->session = start.session;
        import->runs = runs;
    }
    BuildButtonBar(*lm, *import, *panel, layout);
    BuildSavedRunStrip(*panel, layout.bottomInset + layout.barHeight + kSavedRunGap,
                       start.session);
    BuildEnvironmentPanel(*lm, *panel, layout);
    BuildImportPanel(*lm, *import, *panel, layout);
    BuildGrid(*lm, *canvases.render, card, device);
    BuildDesigner(*lm, scene, root, device);
    BuildSettingsPanel(*lm, root, *controller);
    AttachSelectSound(*lm, *controller);
    if (!start.pickDesigns.empty())
        controller->AddComponent<DesignPicker>()->designs = start.pickDesigns;
}

}  // namespace petri
