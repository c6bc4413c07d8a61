// The info panel lists twenty traits in rows of a fixed order; the picked unit's model
// turns in a window at the top. The panel is a template the UIManager makes on first use.

#include "scenes/MainSceneInfoPanel.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "scenes/MainScene.h"
#include "scenes/MainSceneLineageView.h"
#include "scenes/OrganismKeeper.h"
#include "scenes/ScreenShape.h"
#include "simulation/DishCamera.h"
#include "simulation/LineageView.h"
#include "simulation/GameManager.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec3;

namespace {

// Decides what BuildRow puts beside the title: plain text, text on a coloured plate, or a number
// with a bar.
enum class RowKind { Text, Signal, Number };

struct RowEntry {
    // A pointer to a member: it names which handle of UnitInfoPanel receives the finished row, so
    // one table can serve all the fields.
    engine::Handle<GameObject> UnitInfoPanel::*field;
    const char* key;
    const char* title;  // shown when the language table lacks the key
    RowKind kind;
};

// ---- the panel's tables: the phone's, and a shorter one for a landscape window ----
struct InfoPanelLayout {
    float width = 840.0f;
    float height = 1780.0f;
    float corner = 32.0f;
    float closeSize = 96.0f;
    float closeInset = 20.0f;
    // "Follow", in the top-left corner opposite the close button.
    float followWidth = 200.0f;
    float followHeight = 72.0f;
    // "Lineage", under "Follow".
    float lineageGap = 16.0f;
    float viewSize = 280.0f;
    float viewTop = 24.0f;
    float viewFrame = 8.0f;
    float rowsTop = 324.0f;
    float rowStep = 58.0f;
    float rowHeight = 54.0f;
    float rowInset = 30.0f;
    float titleWidth = 300.0f;
    float valueX = 310.0f;
    float numberWidth = 190.0f;
    float barX = 510.0f;
    float barHeight = 18.0f;
    float plateWidth = 220.0f;
    float plateInset = 6.0f;
    // The unit's line: two rows of two title-value pairs under the trait rows, then Keep
    // and its message.
    float lineTitleWidth = 200.0f;
    float lineValueWidth = 190.0f;
    float keepTop = 1616.0f;
    float keepWidth = 260.0f;
    float keepHeight = 90.0f;
    float messageGap = 24.0f;
    int font = 30;
    int closeFont = 44;
    // Square like the view window, so the model is not stretched.
    int textureSize = 512;

    // The model's view: far from the dish, looking down like the main camera.
    Vec3 viewPosition{100.0f, 0.0f, 0.0f};
    // The camera stands on the +Z side and is turned by 180 degrees to look back at the model. At
    // this distance a view of 32 degrees spans about 2 * 3.2 * tan(16) = 1.8 units, so a larger
    // model would be cut off.
    float cameraDistance = 3.2f;
    Vec3 cameraEuler{0.0f, 180.0f, 0.0f};
    float cameraFieldOfView = 32.0f;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color frame{0.45f, 0.85f, 0.95f, 0.9f};
    Color viewBackground{0.13f, 0.18f, 0.24f, 1.0f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color follow{0.2f, 0.5f, 0.6f, 1.0f};
    Color lineage{0.2f, 0.5f, 0.6f, 1.0f};
    Color title{0.7f, 0.78f, 0.86f, 1.0f};
    Color value{0.95f, 0.97f, 1.0f, 1.0f};
    Color plateText{0.04f, 0.06f, 0.08f, 1.0f};
    Color bar{0.45f, 0.85f, 0.95f, 1.0f};
    Color track{1.0f, 1.0f, 1.0f, 0.12f};
    Color keep{0.45f, 0.85f, 0.95f, 1.0f};
    Color keepText{0.04f, 0.06f, 0.08f, 1.0f};
};
constexpr InfoPanelLayout kInfo{};

// Beside the dish in a landscape window the panel must fit the height below the top bar
// at full size, so its text is as large as on the phone: the same fonts and widths, a
// smaller model view and the rows closer together.
constexpr InfoPanelLayout kInfoLandscape = [] {
    InfoPanelLayout l;
    l.height = 1220.0f;
    l.viewSize = 200.0f;
    l.viewTop = 20.0f;
    l.rowsTop = 236.0f;
    l.rowStep = 40.0f;
    l.rowHeight = 38.0f;
    l.plateInset = 3.0f;
    l.keepTop = 1124.0f;
    l.keepHeight = 80.0f;
    // The line's titles on one line each: a wrapped title would run into the next row.
    l.lineTitleWidth = 240.0f;
    l.lineValueWidth = 150.0f;
    return l;
}();
// A landscape window opens the panel in a column sized for the tallest panel.
static_assert(kInfoLandscape.height <= MainSceneValues::sidePanelTallest,
              "the landscape panel column must hold the whole info panel");

using P = UnitInfoPanel;

struct LineEntry {
    engine::Handle<engine::Text> UnitInfoPanel::*field;
    const char* key;
    const char* title;  // shown when the language table lacks the key
};

// The unit's line, two pairs to a row, under the twenty trait rows.
const LineEntry kLine[] = {
    {&P::generationValue, "trait_generation", "Generation"},
    {&P::ageValue, "trait_age", "Age"},
    {&P::ancestorValue, "trait_ancestor", "Descends from"},
    {&P::descendantsValue, "trait_descendants", "Descendants"},
};

// The position in this table is the row's position on the panel and also its title's index in
// TitleText. Inserting an entry shifts all the rows after it.
const RowEntry kRows[] = {
    {&P::itemName, "trait_name", "Name", RowKind::Text},
    {&P::itemUnitType, "trait_type", "Kind", RowKind::Text},
    {&P::itemUnitMoveType, "trait_movement", "Movement", RowKind::Text},
    {&P::itemSmellType, "trait_smell", "Signal", RowKind::Signal},
    {&P::itemHuntType, "trait_hunt", "Hunts", RowKind::Signal},
    {&P::itemAttackType, "trait_attack", "Attack", RowKind::Text},
    {&P::itemMessageType, "trait_message", "Message", RowKind::Text},
    {&P::itemEnergyType, "trait_energy", "Nutrition", RowKind::Text},
    {&P::itemSplitType, "trait_split", "Reproduction", RowKind::Text},
    {&P::itemUnitSize, "trait_size", "Size", RowKind::Number},
    {&P::itemMaxSpeed, "trait_speed", "Top speed", RowKind::Number},
    {&P::itemHealthPoint, "trait_healthPoint", "Health", RowKind::Number},
    {&P::itemEnergy, "trait_energyPoint", "Energy", RowKind::Number},
    {&P::itemAttackPoint, "trait_attackPoint", "Attack power", RowKind::Number},
    {&P::itemPoisoningPoint, "trait_poisoningPoint", "Poison strength", RowKind::Number},
    {&P::itemPoisoningTime, "trait_poisoningTime", "Poison duration", RowKind::Number},
    {&P::itemImmunity, "trait_immunity", "Immunity", RowKind::Number},
    {&P::itemMetabolism, "trait_metabolism", "Metabolism", RowKind::Number},
    {&P::itemWeakness, "trait_weakness", "Weakness", RowKind::Number},
    {&P::itemMaturityAge, "trait_maturityAge", "Maturity age", RowKind::Number},
};

// The trait rows and the line's rows end above Keep, and Keep inside the panel.
constexpr bool RowsFit(const InfoPanelLayout& L) {
    const auto rows = std::size(kRows) + (std::size(kLine) + 1) / 2;
    return L.rowsTop + L.rowStep * static_cast<float>(rows) <= L.keepTop &&
           L.keepTop + L.keepHeight <= L.height;
}
static_assert(RowsFit(kInfo) && RowsFit(kInfoLandscape), "the info panel holds all its rows");

// "Follow" and "Lineage" stand beside the model's view and above the first row.
constexpr bool CornerButtonsFit(const InfoPanelLayout& L) {
    return L.closeInset + 2 * L.followHeight + L.lineageGap <= L.rowsTop &&
           L.closeInset + L.followWidth <= (L.width - L.viewSize) * 0.5f - L.viewFrame;
}
static_assert(CornerButtonsFit(kInfo) && CornerButtonsFit(kInfoLandscape),
              "the corner buttons stand clear of the view and the rows");

engine::Text* Label(const InfoPanelLayout& L, engine::Transform& parent, const char* name,
                    const std::string& text, const UiPlace& place, Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    engine::Text* t = UiFactory::Label(parent, name, text, place, L.font, align);
    t->SetColor(color);
    return t;
}

// One row: child 0 the title, child 1 the value, child 2 the bar (numeric rows).
void BuildRow(const InfoPanelLayout& L, UnitInfoPanel& panel, engine::Transform& parent,
              const RowEntry& entry, int index) {
    const float h = L.rowHeight;
    engine::RectTransform* row = UiFactory::Rect(
        parent, entry.key,
        UiPlace::TopLeft(L.rowInset, L.rowsTop + L.rowStep * static_cast<float>(index),
                         L.width - 2 * L.rowInset, h));
    engine::Text* title =
        Label(L, *row, "Title", entry.title, UiPlace::TopLeft(0, 0, L.titleWidth, h), L.title);
    title->GetGameObject().AddComponent<LGKey>(entry.key);
    panel.TitleText.emplace_back(title);
    const float rest = L.width - 2 * L.rowInset - L.valueX;
    switch (entry.kind) {
        case RowKind::Text:
            Label(L, *row, "Value", "", UiPlace::TopLeft(L.valueX, 0, rest, h), L.value);
            break;
        case RowKind::Signal: {
            engine::Image* plate = UiFactory::Panel(
                *row, "Value",
                UiPlace::TopLeft(L.valueX, L.plateInset, L.plateWidth, h - 2 * L.plateInset));
            plate->SetShape(engine::Image::Shape::RoundedRectangle);
            plate->SetCornerRadius(10.0f);
            plate->SetRaycastTarget(false);
            Label(L, plate->GetTransform(), "Text", "", UiPlace::Fill(), L.plateText,
                  engine::TextAnchor::MiddleCenter);
            break;
        }
        case RowKind::Number: {
            // A number stays on its line: where the panel is drawn small (beside the dish
            // in a landscape window) the glyphs' rounding may make it a little wider.
            Label(L, *row, "Value", "", UiPlace::TopLeft(L.valueX, 0, L.numberWidth, h), L.value)
                ->SetWrap(false);
            const float barWidth = L.width - 2 * L.rowInset - L.barX;
            const UiPlace barPlace =
                UiPlace::TopLeft(L.barX, (h - L.barHeight) * 0.5f, barWidth, L.barHeight);
            UiFactory::Bar(*row, "Bar", barPlace, L.bar, 0.0f)->SetRaycastTarget(false);
            // A faint track over the whole length shows how far the bar could reach.
            UiFactory::Panel(*row, "Track", barPlace, L.track)->SetRaycastTarget(false);
            break;
        }
    }
    panel.*entry.field = &row->GetGameObject();
}

// The line's rows sit one row step apart below the last trait row.
void BuildLine(const InfoPanelLayout& L, UnitInfoPanel& panel, engine::Transform& parent) {
    const float h = L.rowHeight;
    const float pair = L.lineTitleWidth + L.lineValueWidth;
    for (int i = 0; i < static_cast<int>(std::size(kLine)); ++i) {
        const LineEntry& entry = kLine[i];
        const float y = L.rowsTop + L.rowStep * static_cast<float>(std::size(kRows) + i / 2);
        const float x = L.rowInset + pair * static_cast<float>(i % 2);
        engine::Text* title = Label(L, parent, entry.key, entry.title,
                                    UiPlace::TopLeft(x, y, L.lineTitleWidth, h), L.title);
        title->GetGameObject().AddComponent<LGKey>(entry.key);
        panel.LineText.emplace_back(title);
        panel.*entry.field = Label(L, parent, "Value", "",
                                   UiPlace::TopLeft(x + L.lineTitleWidth, y, L.lineValueWidth, h),
                                   L.value);
    }
}

void BuildKeep(const InfoPanelLayout& L, UnitInfoPanel& panel, engine::Transform& parent) {
    panel.btn_keep = UiFactory::Button(
        parent, "btn_keep", "Keep",
        UiPlace::TopLeft(L.rowInset, L.keepTop, L.keepWidth, L.keepHeight), L.keep);
    if (engine::Transform* caption = panel.btn_keep->GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) {
            t->SetColor(L.keepText);
            t->GetGameObject().AddComponent<LGKey>("info_keep");
            panel.LineText.emplace_back(t);
        }
    const float x = L.rowInset + L.keepWidth + L.messageGap;
    panel.keepMessage = Label(L, parent, "KeepMessage", "",
                              UiPlace::TopLeft(x, L.keepTop, L.width - x - L.rowInset, L.keepHeight),
                              L.value);
}

GameObject* BuildPanel(const InfoPanelLayout& L, engine::Transform* parent,
                       engine::RenderTexture* view,
                       const engine::Handle<DishCamera>& dishCamera) {
    engine::Image* back = UiFactory::Panel(*parent, "UnitInfoPanel",
                                           UiPlace::At(0, 0, L.width, L.height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    GameObject& go = back->GetGameObject();
    auto* panel = go.AddComponent<UnitInfoPanel>();
    panel->dishCamera = dishCamera;

    const float viewX = (L.width - L.viewSize) * 0.5f;
    engine::Image* viewFrame = UiFactory::Panel(
        back->GetTransform(), "ViewFrame",
        UiPlace::TopLeft(viewX - L.viewFrame, L.viewTop - L.viewFrame,
                         L.viewSize + 2 * L.viewFrame, L.viewSize + 2 * L.viewFrame),
        L.frame);
    viewFrame->SetRaycastTarget(false);
    panel->modelView.emplace_back(&viewFrame->GetGameObject());
    GameObject* viewObject =
        GameObject::Create<engine::RectTransform>("ModelView", &back->GetTransform());
    UiPlace::TopLeft(viewX, L.viewTop, L.viewSize, L.viewSize)
        .ApplyTo(static_cast<engine::RectTransform&>(viewObject->GetTransform()));
    auto* raw = viewObject->AddComponent<engine::RawImage>();
    raw->SetTexture(view);
    raw->SetRaycastTarget(false);
    panel->modelView.emplace_back(viewObject);

    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
        BuildRow(L, *panel, back->GetTransform(), kRows[i], i);
    BuildLine(L, *panel, back->GetTransform());
    BuildKeep(L, *panel, back->GetTransform());
    go.AddComponent<OrganismKeeper>()->panel = panel;

    UiPlace closePlace;
    closePlace.anchorMin = closePlace.anchorMax = {1.0f, 1.0f};
    closePlace.pivot = {1.0f, 1.0f};
    closePlace.position = {-L.closeInset, -L.closeInset};
    closePlace.size = {L.closeSize, L.closeSize};
    panel->btn_close =
        UiFactory::Button(back->GetTransform(), "btn_close", "X", closePlace, L.close);
    if (engine::Transform* caption = panel->btn_close->GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) {
            t->SetColor(L.value);
            t->SetFontSize(L.closeFont);
        }
    // "Follow" and "Lineage" one under the other in the top-left corner.
    const auto cornerButton = [&](const char* name, const char* caption, const char* key,
                                  float top, Color color) {
        UiPlace place;
        place.anchorMin = place.anchorMax = {0.0f, 1.0f};
        place.pivot = {0.0f, 1.0f};
        place.position = {L.closeInset, -top};
        place.size = {L.followWidth, L.followHeight};
        engine::Button* button = UiFactory::Button(back->GetTransform(), name, caption, place, color);
        if (engine::Transform* label = button->GetTransform().GetChild(0))
            if (auto* t = label->GetGameObject().GetComponent<engine::Text>()) {
                t->SetColor(L.value);
                t->SetFontSize(L.font);
                t->GetGameObject().AddComponent<LGKey>(key);
                panel->ButtonText.emplace_back(t);
            }
        return button;
    };
    panel->btn_follow = cornerButton("btn_follow", "Follow", "info_follow", L.closeInset, L.follow);
    panel->btn_lineage =
        cornerButton("btn_lineage", "Lineage", "info_lineage",
                     L.closeInset + L.followHeight + L.lineageGap, L.lineage);
    return &go;
}

}  // namespace

void BuildInfoPanel(engine::Engine& engine, GameManager& gm, UIManager& ui,
                    engine::Transform& uiParent, DishCamera* dishCamera) {
    const auto& L = kInfo;
    auto texture = engine::RenderTexture::Create(L.textureSize, L.textureSize);

    GameObject* infoView = GameObject::Create("CameraInfoModel");
    infoView->GetTransform().SetLocalPosition(L.viewPosition);
    GameObject* infoRoot = GameObject::Create("infoModelRoot", &infoView->GetTransform());
    infoRoot->SetLayer(MainSceneValues::infoViewLayer);
    GameObject* cameraObject = GameObject::Create("InfoCamera", &infoView->GetTransform());
    cameraObject->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, L.cameraDistance));
    cameraObject->GetTransform().SetLocalEulerAngles(L.cameraEuler);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = L.cameraFieldOfView;
    camera->backgroundColor = L.viewBackground;
    camera->cullingMask = 1u << MainSceneValues::infoViewLayer;
    camera->targetTexture = texture;
    camera->depth = -1.0f;
    gm.CameraInfoModel = infoView;
    gm.infoModelRoot = infoRoot;
    infoView->SetActive(false);

    // The template is registered again by every build of the scene, so the panel shows
    // this scene's texture; the camera keeps the texture alive.
    const InfoPanelLayout* layout = IsLandscapeScreen() ? &kInfoLandscape : &kInfo;
    ui.lineageView = BuildLineageView(uiParent, layout->width, layout->height);
    ui.UnitInfoPanel = engine.RegisterTemplate(
        "UnitInfoPanel",
        [layout, view = std::weak_ptr<engine::RenderTexture>(texture),
         follow = engine::Handle<DishCamera>(dishCamera)](engine::Transform* parent) {
            return BuildPanel(*layout, parent, view.lock().get(), follow);
        });
    ui.UIParent = &uiParent;
}

}  // namespace petri
