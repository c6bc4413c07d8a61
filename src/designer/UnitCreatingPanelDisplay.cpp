// Putting a design on the designer: a new one drawn at random, or a stored one to edit,
// with its size and speed rows, choice labels, model strip and trait rows.

#include <algorithm>

#include "designer/DesignerLabels.h"
#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/LibraryManager.h"
#include "localisation/LanguageManager.h"
#include "organism/UnitItem.h"

namespace petri {

using engine::Vec3;

namespace {

// A new design's base traits; the player never sets them in the designer.
constexpr float kBaseHealth = 50.0f;
// ShowTraits divides each base trait by its DataCenter maximum to size the bar, and nothing in
// between clamps the result. A base value raised above its maximum would therefore ask for a bar
// share above 1.
constexpr float kBaseEnergy = 50.0f;
constexpr float kBaseAttack = 40.0f;
constexpr float kBasePoisoningPoint = 10.0f;
constexpr float kBasePoisoningTime = 3.0f;
constexpr float kBaseImmunity = 20.0f;
constexpr float kBaseMetabolism = 3.0f;
constexpr float kBaseWeakness = 3.0f;
constexpr float kBaseMaturityAge = 10.0f;

// Position of `value` in `list`, or -1 so that the next press lands on the first value.
template <class E>
int PositionIn(const std::vector<E>* list, E value) {
    // A type without a list of allowed values is treated like a list that lacks the value. With
    // the list {A, B, C}, C gives 2, while a value outside it gives -1.
    if (!list) return -1;
    auto it = std::find(list->begin(), list->end(), value);
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

// Shows a row's value with two decimals, in its label and in the field on the label.
void ShowRowValue(engine::Text* label, engine::InputField* field, float value, float bound) {
    // The text and the bar share come from the same value, so a row's number and bar cannot drift
    // apart. A missing label skips the whole row, including its field. The bound must not be zero,
    // because the share is a plain division: a value at half its bound gives 0.5.
    if (!label) return;
    const std::string text = FormatFixed2(value);
    // The field is written only when it sits on the label's own object, and without notification,
    // so that showing a value is not taken for the player typing one.
    if (field && &field->GetGameObject() == &label->GetGameObject())
        field->SetTextWithoutNotify(text);
    label->SetText(text);
    ShowRowBar(label, 3, value / bound);
}

// Works like ShowRowValue for traits the player cannot edit: there is no field to keep in step,
// and the bar is looked up with 2 instead of 3.
void ShowTrait(engine::Text* label, float value, float bound) {
    if (!label) return;
    label->SetText(FormatFixed2(value));
    ShowRowBar(label, 2, value / bound);
}

// Label text of a choice whose "none" value reads as a dash.
template <class E>
std::string DashForNone(E value, E none) {
    return value == none ? std::string("-") : EnumName(value);
}

}  // namespace

// Writes only these nine traits and leaves name, choices, size and speed alone, so it can be
// called before or after those are filled in.
void UnitCreatingPanel::ApplyBaseTraits(UnitProperty& up) {
    up.healthPoint = kBaseHealth;
    up.energy = kBaseEnergy;
    up.attackPoint = kBaseAttack;
    up.poisoningPoint = kBasePoisoningPoint;
    up.poisoningTime = kBasePoisoningTime;
    up.immunity = kBaseImmunity;
    up.metabolism = kBaseMetabolism;
    up.weakness = kBaseWeakness;
    up.maturityAge = kBaseMaturityAge;
}

// The cycling buttons step from these positions, so this has to run after the choice members have
// their final values; otherwise the next press would continue from the previous design's choice.
void UnitCreatingPanel::SyncChoiceIndices() {
    typeIndex = EnumNumber(type);
    moveTypeIndex = EnumNumber(moveType);
    smellTypeIndex = EnumNumber(smellType);
    huntTypeIndex = EnumNumber(huntType);
    messageTypeIndex = EnumNumber(messageType);
    energyTypeIndex = EnumNumber(energyType);
    // Attack and reproduction are positions in the list allowed for the unit type, not enum
    // numbers as above. A value that is third in its list gives 2 whatever its enum number is.
    attackTypeIndex = PositionIn(AllowedAttacks(), attackType);
    splitTypeIndex = PositionIn(AllowedReproductions(), splitType);
}

// Shared first step of both ways to open the panel. It reads initialSelf to choose between the
// create and done buttons, so the caller must have set that flag beforehand. Clearing the gesture
// state keeps a press left over from the last opening from acting on the new design.
void UnitCreatingPanel::CommonOpening() {
    InitialData();
    if (BTN_Create) BTN_Create->GetGameObject().SetActive(initialSelf);
    if (BTN_Done) BTN_Done->GetGameObject().SetActive(!initialSelf);
    PressTime = 0.0f;
    pressed = false;
    slideArea = false;
    scrollArea = false;
    ClearFailure();
    if (modelCamera) modelCamera->SetEnabled(true);
}

void UnitCreatingPanel::ShowSizeAndSpeed() {
    ShowRowValue(Text_Size.Get(), Input_Size.Get(), currentSize, DataCenter::maxUnitSize);
    ShowRowValue(Text_Speed.Get(), Input_Speed.Get(), currentSpeed, DataCenter::maxSpeed);
}

void UnitCreatingPanel::ShowTraits() {
    const UnitProperty& up = unitProperty;
    ShowTrait(text_healthPoint.Get(), up.healthPoint, DataCenter::maxHealthPoint);
    ShowTrait(text_energy.Get(), up.energy, DataCenter::maxEnergy);
    ShowTrait(text_attackPoint.Get(), up.attackPoint, DataCenter::maxAttackPoint);
    ShowTrait(text_poisoningPoint.Get(), up.poisoningPoint, DataCenter::maxPoisoningPoint);
    ShowTrait(text_poisoningTime.Get(), up.poisoningTime, DataCenter::maxPoisoningTime);
    ShowTrait(text_immunity.Get(), up.immunity, DataCenter::maxImmunity);
    ShowTrait(text_metabolism.Get(), up.metabolism, DataCenter::maxMetabolism);
    ShowTrait(text_weakness.Get(), up.weakness, DataCenter::maxWeakness);
    ShowTrait(text_maturityAge.Get(), up.maturityAge, DataCenter::maxMaturityAge);
}

// A new design shows a dash for an attack or message of None, whereas a stored one shows the enum
// name; a move type of None reads as a dash in both cases. Smell and hunt share one key table
// because both are UnitSignal values.
void UnitCreatingPanel::ShowChoiceLabels(bool storedDesign) {
    SetChoiceLabel(BTN_Type.Get(), EnumName(type), DataCenter::LGKeys_unitType, type);
    SetChoiceLabel(BTN_MoveType.Get(), DashForNone(moveType, UnitMoveType::None),
                   DataCenter::LGKeys_moveType, moveType);
    SetChoiceLabel(BTN_SmellType.Get(), EnumNameLower(smellType), DataCenter::LGKeys_smellType,
                   smellType);
    SetChoiceLabel(BTN_HuntType.Get(), EnumNameLower(huntType), DataCenter::LGKeys_smellType,
                   huntType);
    SetChoiceLabel(BTN_AttackType.Get(),
                   storedDesign ? EnumName(attackType) : DashForNone(attackType, Interaction::None),
                   DataCenter::LGKeys_attackType, attackType);
    SetChoiceLabel(BTN_MessageType.Get(),
                   storedDesign ? EnumName(messageType) : DashForNone(messageType, Messaging::None),
                   DataCenter::LGKeys_messageType, messageType);
    SetChoiceLabel(BTN_EnergyType.Get(), EnumName(energyType), DataCenter::LGKeys_energyType,
                   energyType);
    SetChoiceLabel(BTN_SplitType.Get(), EnumNameLower(splitType), DataCenter::LGKeys_splitType,
                   splitType);
}

// Colours the model in currentUnit, so the model on show must be chosen before this is called. The
// hunt button keeps its present colour when the signal has no entry in the colour table.
void UnitCreatingPanel::ShowSignalColours() {
    if (currentUnit)
        if (auto* item = currentUnit->GetComponentInChildren<UnitItem>())
            item->SetUnitColor(SmellColor());
    SetButtonColour(BTN_SmellType.Get(), SmellColor());
    auto hunt = DataCenter::unitSignalColor.find(huntType);
    if (hunt != DataCenter::unitSignalColor.end()) SetButtonColour(BTN_HuntType.Get(), hunt->second);
}

void UnitCreatingPanel::RedrawTitles() {
    for (const auto& title : BTN_Titles)
        if (engine::Text* label = ButtonLabel(title.Get())) LanguageManager::ChangeLanguageText(label);
}

// Picks the strip from unitProperty, so the record must hold the new type before the call. Without
// a library the list is emptied and Ground is unset, which makes the callers skip their
// positioning instead of working on the previous strip.
void UnitCreatingPanel::LoadStrip() {
    LibraryManager* library = LibraryManager::Instance;
    if (!library) {
        engine::Log::Debug("designer: no library to take the models from");
        UnitModelList.clear();
        Ground = nullptr;
        return;
    }
    library->ShowUnitTypeModel(unitProperty);
    UnitModelList = library->currentModelList;
    Ground = library->GetModelListRoot(unitProperty);
    // A slide still running on this root would go on moving it after the caller has placed it, so
    // it is stopped first.
    if (Ground) engine::Tweens::Kill(Ground->GetTransform());
}

void UnitCreatingPanel::InitialCreatingPanel() {
    CommonOpening();
    InitialData();

    currentSize = engine::Random::Range(DataCenter::minUnitSize, DataCenter::maxUnitSize);
    currentSpeed = engine::Random::Range(0.0f, DataCenter::maxSpeed);
    tempSize = currentSize;
    tempSpeed = currentSpeed;
    // The cast relies on two things: the enum's values run from 0 without gaps, and the upper end
    // of the integer range is excluded. With three values the draw must yield 0, 1 or 2.
    type = static_cast<UnitType>(engine::Random::Range(0, EnumCount<UnitType>()));
    moveType = static_cast<UnitMoveType>(engine::Random::Range(0, EnumCount<UnitMoveType>()));
    smellType = static_cast<UnitSignal>(engine::Random::Range(0, EnumCount<UnitSignal>()));
    huntType = static_cast<UnitSignal>(engine::Random::Range(0, EnumCount<UnitSignal>()));
    // The record takes the drawn type before the allowed lists are fetched, so the member and the
    // record agree on the type during the lookups.
    unitProperty.type = type;
    // The draw is made from the allowed list, not the whole enum, so a new design starts with an
    // attack its type can have. If there is no list or it is empty, attackType keeps its earlier
    // value, and SyncChoiceIndices then sets -1 if that value is not found.
    if (const auto* attacks = AllowedAttacks(); attacks && !attacks->empty())
        attackType = (*attacks)[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(attacks->size())))];
    else
        engine::Log::Debug("designer: no attack allowed for " + EnumName(type));
    messageType = static_cast<Messaging>(engine::Random::Range(0, EnumCount<Messaging>()));
    energyType = static_cast<Nutrient>(engine::Random::Range(0, EnumCount<Nutrient>()));
    if (const auto* modes = AllowedReproductions(); modes && !modes->empty())
        splitType = (*modes)[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(modes->size())))];
    else
        engine::Log::Debug("designer: no reproduction allowed for " + EnumName(type));

    UnitProperty up;
    up.name = GenerateName(type);
    up.type = type;
    up.moveType = moveType;
    up.smellType = smellType;
    up.huntType = huntType;
    up.attackType = attackType;
    up.messageType = messageType;
    up.energyType = energyType;
    up.splitType = splitType;
    up.size = currentSize;
    ApplyBaseTraits(up);
    up.maxSpeed = currentSpeed;
    up.unitIndex = UnitIndex;
    // The record must be in place from here on: the property rows, the strip and the trait rows
    // below are all taken from unitProperty.
    unitProperty = up;

    SyncChoiceIndices();

    ShowSizeAndSpeed();
    SwitchUnitPropertyUI(unitProperty.type);

    LoadStrip();
    const int count = static_cast<int>(UnitModelList.size());
    // An empty strip gives position 0 and an empty currentUnit, and the null checks below then
    // skip the scaling and colouring.
    UnitIndex = count > 0 ? engine::Random::Range(0, count) : 0;
    currentUnit = count > 0 ? UnitModelList[static_cast<std::size_t>(UnitIndex)]
                            : engine::Handle<engine::GameObject>();
    // The model is scaled to half the size value on all three axes, so a size of 3 gives a scale
    // of 1.5.
    if (currentUnit) currentUnit->GetTransform().SetLocalScale(Vec3(1.0f) * currentSize * 0.5f);
    if (Ground) {
        // The whole strip is shifted, not the single model. With a spacing of 4, position 2 puts
        // the root at x = -8, two models to the left.
        Ground->GetTransform().SetLocalPosition(Vec3(-kModelSpacing * UnitIndex, 0.0f, 0.0f));
        groundStartPos = Ground->GetTransform().LocalPosition();
    }
    currentTrigger = TriggerSlide;
    modelIndex = UnitIndex;
    DressNeighbours();

    RedrawTitles();
    ShowSignalColours();
    if (Input_Name) Input_Name->SetTextWithoutNotify(unitProperty.name.value_or(""));
    ShowChoiceLabels(false);
    ShowTraits();
    // A new design has no stored file yet, so there is nothing to delete.
    if (item_property_delete) item_property_delete->SetActive(false);
    ResetShareRow(false);
    LanguageManager::UpdateLanguageText(LanguageText);
}

// Works in the reverse direction to InitialCreatingPanel: the record comes first and the panel's
// members are copied out of it. The strip is loaded as soon as the record is set, because
// ModelRefresh needs the models later on.
void UnitCreatingPanel::ShowUnitProperty(const UnitProperty& up) {
    CommonOpening();

    unitProperty = up;
    LoadStrip();
    // An id of 42 gives the name unit_42.
    editUnitFileName = "unit_" + unitProperty.id.value_or("");
    currentSize = unitProperty.size;
    currentSpeed = unitProperty.maxSpeed;
    if (Input_Name) Input_Name->SetTextWithoutNotify(unitProperty.name.value_or(""));
    type = unitProperty.type;
    moveType = unitProperty.moveType;
    smellType = unitProperty.smellType;
    huntType = unitProperty.huntType;
    attackType = unitProperty.attackType;
    messageType = unitProperty.messageType;
    energyType = unitProperty.energyType;
    splitType = unitProperty.splitType;
    // This number comes straight from the record and may lie outside the loaded strip, so it must
    // not be used as an index until ModelRefresh has run.
    UnitIndex = unitProperty.unitIndex;
    // The haptic reference starts at the stored values, so the first tick is measured from this
    // design and not from the one shown before.
    tempSize = currentSize;
    tempSpeed = currentSpeed;

    ShowSizeAndSpeed();
    SwitchUnitPropertyUI(unitProperty.type);
    ModelRefresh();  // also brings a stored model number outside the strip back onto it
    if (Ground) {
        // Has to follow ModelRefresh, since the offset is worked out from the corrected UnitIndex.
        // The rest position is then read back from the transform, so the two match.
        Ground->GetTransform().SetLocalPosition(Vec3(-kModelSpacing * UnitIndex, 0.0f, 0.0f));
        groundStartPos = Ground->GetTransform().LocalPosition();
    }
    currentTrigger = TriggerSlide;

    SyncChoiceIndices();

    RedrawTitles();
    ShowSignalColours();
    ShowChoiceLabels(true);
    ShowTraits();
    // A new design on the panel starts the delete row in its normal state.
    if (deleteWait) {
        // A wait started for the previous design would otherwise run on and act on the delete
        // buttons while this one is shown. Zero marks that no wait is pending.
        StopCoroutine(deleteWait);
        deleteWait = 0;
    }
    if (item_property_delete) item_property_delete->SetActive(true);
    if (BTN_Delete) BTN_Delete->GetGameObject().SetActive(true);
    if (BTN_Delete_Confirm) BTN_Delete_Confirm->GetGameObject().SetActive(false);
    ResetShareRow(true);
    LanguageManager::UpdateLanguageText(LanguageText);
}

}  // namespace petri
