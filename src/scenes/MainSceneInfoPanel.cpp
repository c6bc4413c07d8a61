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

enum class RowKind { Text, Signal, Number };

struct RowEntry {
    engine::Handle<GameObject> UnitInfoPanel::*field;
    const char* key;
    const char* title;  // shown when the language table lacks the key
    RowKind kind;
};

// ---- the panel's table ----
constexpr struct InfoPanelLayout {
    float width = 840.0f;
    float height = 1600.0f;
    float corner = 32.0f;
    float closeSize = 96.0f;
    float closeInset = 20.0f;
    float viewSize = 360.0f;
    float viewTop = 24.0f;
    float viewFrame = 8.0f;
    float rowsTop = 404.0f;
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
    int font = 30;
    int closeFont = 44;
    int textureSize = 512;

    // The model's view: far from the dish, looking down like the main camera.
    Vec3 viewPosition{100.0f, 0.0f, 0.0f};
    float cameraDistance = 3.2f;
    Vec3 cameraEuler{0.0f, 180.0f, 0.0f};
    float cameraFieldOfView = 32.0f;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color frame{0.45f, 0.85f, 0.95f, 0.9f};
    Color viewBackground{0.13f, 0.18f, 0.24f, 1.0f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color title{0.7f, 0.78f, 0.86f, 1.0f};
    Color value{0.95f, 0.97f, 1.0f, 1.0f};
    Color plateText{0.04f, 0.06f, 0.08f, 1.0f};
    Color bar{0.45f, 0.85f, 0.95f, 1.0f};
    Color track{1.0f, 1.0f, 1.0f, 0.12f};
} kInfo{};

using P = UnitInfoPanel;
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

engine::Text* Label(engine::Transform& parent, const char* name, const std::string& text,
                    const UiPlace& place, Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    engine::Text* t = UiFactory::Label(parent, name, text, place, kInfo.font, align);
    t->SetColor(color);
    return t;
}

// One row: child 0 the title, child 1 the value, child 2 the bar (numeric rows).
void BuildRow(UnitInfoPanel& panel, engine::Transform& parent, const RowEntry& entry, int index) {
    const auto& L = kInfo;
    const float h = L.rowHeight;
    engine::RectTransform* row = UiFactory::Rect(
        parent, entry.key,
        UiPlace::TopLeft(L.rowInset, L.rowsTop + L.rowStep * static_cast<float>(index),
                         L.width - 2 * L.rowInset, h));
    engine::Text* title =
        Label(*row, "Title", entry.title, UiPlace::TopLeft(0, 0, L.titleWidth, h), L.title);
    title->GetGameObject().AddComponent<LGKey>(entry.key);
    panel.TitleText.emplace_back(title);
    const float rest = L.width - 2 * L.rowInset - L.valueX;
    switch (entry.kind) {
        case RowKind::Text:
            Label(*row, "Value", "", UiPlace::TopLeft(L.valueX, 0, rest, h), L.value);
            break;
        case RowKind::Signal: {
            engine::Image* plate = UiFactory::Panel(
                *row, "Value",
                UiPlace::TopLeft(L.valueX, L.plateInset, L.plateWidth, h - 2 * L.plateInset));
            plate->SetShape(engine::Image::Shape::RoundedRectangle);
            plate->SetCornerRadius(10.0f);
            plate->SetRaycastTarget(false);
            Label(plate->GetTransform(), "Text", "", UiPlace::Fill(), L.plateText,
                  engine::TextAnchor::MiddleCenter);
            break;
        }
        case RowKind::Number: {
            // A number stays on its line: where the panel is drawn small (beside the dish
            // in a landscape window) the glyphs' rounding may make it a little wider.
            Label(*row, "Value", "", UiPlace::TopLeft(L.valueX, 0, L.numberWidth, h), L.value)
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

GameObject* BuildPanel(engine::Transform* parent, engine::RenderTexture* view) {
    const auto& L = kInfo;
    engine::Image* back = UiFactory::Panel(*parent, "UnitInfoPanel",
                                           UiPlace::At(0, 0, L.width, L.height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    GameObject& go = back->GetGameObject();
    auto* panel = go.AddComponent<UnitInfoPanel>();

    const float viewX = (L.width - L.viewSize) * 0.5f;
    UiFactory::Panel(back->GetTransform(), "ViewFrame",
                     UiPlace::TopLeft(viewX - L.viewFrame, L.viewTop - L.viewFrame,
                                      L.viewSize + 2 * L.viewFrame, L.viewSize + 2 * L.viewFrame),
                     L.frame)
        ->SetRaycastTarget(false);
    GameObject* viewObject =
        GameObject::Create<engine::RectTransform>("ModelView", &back->GetTransform());
    UiPlace::TopLeft(viewX, L.viewTop, L.viewSize, L.viewSize)
        .ApplyTo(static_cast<engine::RectTransform&>(viewObject->GetTransform()));
    auto* raw = viewObject->AddComponent<engine::RawImage>();
    raw->SetTexture(view);
    raw->SetRaycastTarget(false);

    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
        BuildRow(*panel, back->GetTransform(), kRows[i], i);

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
    return &go;
}

}  // namespace

void BuildInfoPanel(engine::Engine& engine, GameManager& gm, UIManager& ui,
                    engine::Transform& uiParent) {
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
    ui.UnitInfoPanel = engine.RegisterTemplate(
        "UnitInfoPanel",
        [view = std::weak_ptr<engine::RenderTexture>(texture)](engine::Transform* parent) {
            return BuildPanel(parent, view.lock().get());
        });
    ui.UIParent = &uiParent;
}

}  // namespace petri
