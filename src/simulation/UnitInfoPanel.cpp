/*
 * Fills the info panel from one of two sources: the live record of a picked unit, or the birth
 * record of a lineage entry. Both paths write the trait rows with ShowRows and the line below with
 * ShowLine, and both set lineageSubject last, because the lineage button opens that id. shownUnit
 * is set only for a live unit and decides whether following is possible, while pickedUnit outlasts
 * a look at an ancestor. The file's local helpers skip rows, children or components that are
 * missing, so an incomplete scene row is left as it is.
 */
#include "simulation/UnitInfoPanel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "organism/MicroBehaviour.h"
#include "simulation/DishCamera.h"
#include "simulation/GameManager.h"
#include "simulation/LineageView.h"

namespace petri {

using engine::GameObject;

namespace {

// Gives null both for an empty row handle and for a row without that child, so callers need a
// single check.
engine::GameObject* Child(const engine::Handle<GameObject>& row, std::size_t index) {
    if (!row) return nullptr;
    engine::Transform* child = row->GetTransform().GetChild(index);
    return child ? &child->GetGameObject() : nullptr;
}

void SetValue(const engine::Handle<GameObject>& row, const std::string& text) {
    if (GameObject* value = Child(row, 1))
        if (auto* label = value->GetComponent<engine::Text>()) label->SetText(text);
}

// A signal row: the plate takes the signal's colour, its label the signal's name.
void SetSignal(const engine::Handle<GameObject>& row, UnitSignal signal) {
    GameObject* plate = Child(row, 1);
    if (!plate) return;
    if (auto* image = plate->GetComponent<engine::Image>()) {
        auto colour = DataCenter::unitSignalColor.find(signal);
        // A signal without an entry in the colour table leaves the plate in the colour it already
        // had.
        if (colour != DataCenter::unitSignalColor.end()) image->SetColor(colour->second);
    }
    if (engine::Transform* text = plate->GetTransform().GetChild(0))
        if (auto* label = text->GetGameObject().GetComponent<engine::Text>())
            label->SetText(EnumNameLower(signal));
}

void SetBar(const engine::Handle<GameObject>& row, float value, float bound) {
    // A bound of 0 gives an empty bar instead of a division by zero. Otherwise the fill is the
    // plain ratio, not clamped here: 30 against a bound of 120 fills 0.25.
    if (GameObject* bar = Child(row, 2))
        if (auto* image = bar->GetComponent<engine::Image>())
            image->SetFillAmount(bound > 0.0f ? value / bound : 0.0f);
}

// Two decimals at all times, so 2.5 reads "2.50". The largest float needs 39 digits before the
// point, which still fits the buffer.
std::string Fixed2(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

}  // namespace

std::string UnitInfoPanel::GeneralNumber(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating null, so the string is built from the range it filled.
    return std::string(buf, end);
}

void UnitInfoPanel::Start() {
    if (btn_close) btn_close->onClick.AddListener([this] { HidePanelActive(); });
    if (btn_follow) btn_follow->onClick.AddListener([this] { FollowShownUnit(); });
    if (btn_lineage) btn_lineage->onClick.AddListener([this] { OpenLineage(); });
}

void UnitInfoPanel::OpenLineage() {
    LineageView* view = lineageView.Get();
    if (!view) return;
    // Only the panel is switched off. HidePanelActive would also set showInfoPanel and switch off
    // CameraInfoModel, which are left untouched while the line of descent is open.
    GetGameObject().SetActive(false);
    // An id of 0 means no entry, so a missing subject falls back to the shown record. For a unit
    // the book does not know, both are 0 and Open receives 0.
    view->Open(lineageSubject ? lineageSubject : shownLineage);
}

void UnitInfoPanel::FollowShownUnit() {
    // With an ancestor's record shown, shownUnit is null, so the camera is left alone and the
    // panel just closes.
    if (DishCamera* camera = dishCamera.Get())
        if (engine::Transform* unit = shownUnit.Get()) camera->Follow(*unit);
    HidePanelActive();
}

void UnitInfoPanel::ShowUnitInfo(MicroBehaviour& CMB) {
    const UnitProperty up = CMB.GetUnitProperty();
    shownUnit = &CMB.GetTransform();
    // Kept apart from shownUnit, which ShowLineageRecord clears for an ancestor; this handle lets
    // it recognise the picked unit's own entry later.
    pickedUnit = &CMB;
    if (btn_follow) btn_follow->GetGameObject().SetActive(true);
    for (const auto& part : modelView)
        if (GameObject* go = part.Get()) go->SetActive(true);
    ShowRows(up);
    const LineageNode* node = nullptr;
    if (GameManager* gm = GameManager::Instance) node = gm->lineage.Find(CMB.lineageId);
    // Without a game manager or a book entry the node stays null, and ShowLine falls back to the
    // live record.
    lineageSubject = node ? node->id : 0;
    ShowLine(node, up, up.age);
}

void UnitInfoPanel::ShowLineageRecord(const LineageNode& node, LineageId subject) {
    MicroBehaviour* picked = pickedUnit.Get();
    // The live record is used only when the entry belongs to the picked unit and that unit is not
    // dead; a dead one is shown from its birth record like an ancestor.
    if (picked && picked->lineageId == node.id && !picked->unitProperty.dead) {
        ShowUnitInfo(*picked);
        // Must follow ShowUnitInfo, which has just set the subject to the picked unit's own id.
        lineageSubject = subject;
        return;
    }
    // An ancestor (or a unit no longer in the dish): its record at birth; nothing to
    // follow. Its age is the time it lived in the dish, so far or in all.
    shownUnit = nullptr;
    if (btn_follow) btn_follow->GetGameObject().SetActive(false);
    for (const auto& part : modelView)
        if (GameObject* go = part.Get()) go->SetActive(false);
    ShowRows(node.atBirth);
    // A unit that died has a fixed end: born at 12 and dead at 30 gives an age of 18. A living one
    // is measured up to the current time, or gets age 0 when there is no game manager to ask. The
    // clamp below keeps the age from going negative.
    float end = node.deathTime;
    if (node.Alive()) end = GameManager::Instance ? GameManager::Instance->currentTime : node.birthTime;
    ShowLine(&node, node.atBirth, std::max(0.0f, end - node.birthTime));
    lineageSubject = subject;
}

void UnitInfoPanel::ShowRows(const UnitProperty& up) {
    SetValue(itemName, up.name.value_or(""));
    SetValue(itemUnitType, EnumName(up.type));
    SetValue(itemUnitMoveType, EnumName(up.moveType));
    SetSignal(itemSmellType, up.smellType);
    SetSignal(itemHuntType, up.huntType);
    SetValue(itemAttackType, EnumNameLower(up.attackType));
    SetValue(itemMessageType, EnumNameLower(up.messageType));
    SetValue(itemEnergyType, EnumNameLower(up.energyType));
    SetValue(itemSplitType, EnumNameLower(up.splitType));

    LanguageManager::UpdateLanguageText(TitleText);
    LanguageManager::UpdateLanguageText(LineText);
    LanguageManager::UpdateLanguageText(ButtonText);

    struct Numeric {
        // A reference to the panel's own handle, valid because the table does not outlive this
        // call.
        const engine::Handle<GameObject>& row;
        float value;
        float bound;
        bool fixed;  // "0.00" rather than the shortest text
    };
    const Numeric rows[] = {
        {itemUnitSize, up.size, DataCenter::maxUnitSize, true},
        {itemMaxSpeed, up.maxSpeed, DataCenter::maxSpeed, false},
        {itemHealthPoint, up.healthPoint, DataCenter::maxHealthPoint, false},
        {itemEnergy, up.energy, DataCenter::maxEnergy, false},
        {itemAttackPoint, up.attackPoint, DataCenter::maxAttackPoint, true},
        {itemPoisoningPoint, up.poisoningPoint, DataCenter::maxPoisoningPoint, true},
        {itemPoisoningTime, up.poisoningTime, DataCenter::maxPoisoningTime, true},
        {itemImmunity, up.immunity, DataCenter::maxImmunity, true},
        {itemMetabolism, up.metabolism, DataCenter::maxMetabolism, true},
        {itemWeakness, up.weakness, DataCenter::maxWeakness, true},
        {itemMaturityAge, up.maturityAge, DataCenter::maxMaturityAge, true},
    };
    for (const Numeric& r : rows) {
        // A size of 1.5 reads "1.50", while a speed of 90 reads "90".
        SetValue(r.row, r.fixed ? Fixed2(r.value) : GeneralNumber(r.value));
        SetBar(r.row, r.value, r.bound);
    }
}

// A null node is allowed: generation and descendants then show 0, and the inherited traits and
// design name come from `up`. The keep message is emptied on each fill, so one unit's result does
// not stay on the next unit's panel.
void UnitInfoPanel::ShowLine(const LineageNode* node, const UnitProperty& up, float age) {
    shownLineage = node ? node->id : 0;
    shownInherited = node ? node->atBirth : up;
    shownGeneration = node ? node->generation : 0;
    shownDesignName = node ? node->designName : up.name.value_or("");
    const auto set = [](const engine::Handle<engine::Text>& label, const std::string& text) {
        if (label) label->SetText(text);
    };
    set(generationValue, std::to_string(shownGeneration));
    set(ageValue, Fixed2(age) + " s");
    set(ancestorValue, shownDesignName);
    set(descendantsValue, std::to_string(node ? node->descendants : 0));
    set(keepMessage, "");
}

void UnitInfoPanel::HidePanelActive() {
    GetGameObject().SetActive(false);
    if (GameManager* gm = GameManager::Instance) {
        // Set on every close, whether by the close button, by following or through the UIManager.
        gm->showInfoPanel = true;
        if (gm->CameraInfoModel) gm->CameraInfoModel->SetActive(false);
    }
}

}  // namespace petri
