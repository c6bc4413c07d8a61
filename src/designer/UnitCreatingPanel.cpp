// The designer's state: device layout, control wiring, option cycling, the model strip
// and the name field.

#include "designer/UnitCreatingPanel.h"

#include <charconv>
#include <cmath>

#include "designer/DesignerLabels.h"
#include "domain/DataCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "library/LibraryManager.h"
#include "localisation/LanguageManager.h"
#include "organism/UnitItem.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kStripTweenSeconds = 0.2f;

// Steps a whole-enumeration cycle: the next value, or the first after the last.
template <class E>
E CycleWhole(int& index) {
    // `index` is the caller's cursor and must match the enumeration's values, which have to run
    // from 0 without gaps for the cast to hold. With three values, 2 steps to 3 and wraps to 0.
    index = index + 1;
    if (index >= EnumCount<E>()) index = 0;
    return static_cast<E>(index);
}

// Steps a cycle through an allowed list; an empty list leaves the choice alone.
template <class E>
bool CycleList(int& index, const std::vector<E>* list, E& choice) {
    // False tells the caller that `choice` is unchanged, so it can skip the relabelling. A null
    // list counts the same as an empty one.
    if (!list || list->empty()) return false;
    // The cursor steps before it is read, so the first press after a reset to 0 gives the second
    // entry. A one-entry list goes 0, 1, 0 and picks the same entry again.
    index = index + 1;
    if (index >= static_cast<int>(list->size())) index = 0;
    choice = (*list)[static_cast<std::size_t>(index)];
    return true;
}

// Only ASCII capitals change; other bytes, such as those of accented UTF-8 letters, pass through
// and the length stays the same.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A number typed into a field: the whole text must read as a float.
std::optional<float> ParseNumber(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = text.size();
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // A blank text is no number. Leaving here also guarantees that `first` points at a real
    // character when it is read below.
    if (start == end) return std::nullopt;
    const char* first = text.data() + start;
    // from_chars does not accept a leading plus sign, so it is stepped over.
    if (*first == '+') ++first;
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(first, text.data() + end, v);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end check.
    // It also accepts "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// ---- lifecycle ----

void UnitCreatingPanel::Awake() {
    // A raycaster that is already assigned is kept; the search through the parents only fills a
    // gap.
    if (!m_Raycaster)
        m_Raycaster = GetGameObject().GetComponentInParent<engine::GraphicRaycaster>();
    SetUIMatch();
    RegisteButtons();
}

void UnitCreatingPanel::InitialData() {
    // The reproduction map doubles as the built flag for both maps, so they must be filled
    // together. Changes made to the source lists after the first call do not reach the maps.
    if (unitReproductionDic) return;
    unitReproductionDic.emplace();
    unitInteractionDic.emplace();
    for (const UnitReproduction& r : unitReproductionStruct) unitReproductionDic->emplace(r.unitType, r);
    for (const UnitInteraction& i : unitInteractionStruct) unitInteractionDic->emplace(i.unitType, i);
}

void UnitCreatingPanel::SetUIMatch() {
    auto fitRows = [this](float fraction) {
        // The width is read once from the content and each row keeps its own height. On an iPad,
        // content 1000 wide gives rows 800 wide.
        if (!ScrollContent) return;
        const float width = ScrollContent->Size().x * fraction;
        for (engine::Transform* child : ScrollContent->Children()) {
            if (auto* row = dynamic_cast<engine::RectTransform*>(child))
                row->SetSize({width, row->Size().y});
        }
    };
    // A device type without a case here keeps the layout it already has.
    switch (DataCenter::deviceType) {
        case DeviceType::ipad:
            fitRows(0.8f);
            break;
        case DeviceType::iphone:
            if (ModelArea) {
                const engine::Vec2 p = ModelArea->AnchoredPosition();
                // Logged before the area is moved below, so the line shows the position it came
                // with.
                engine::Log::Debug("model area (" + FormatFixed2(p.x) + ", " + FormatFixed2(p.y) +
                                   ")");
            }
            if (HeadArea) HeadArea->SetAnchoredPosition({0.0f, 0.0f});
            if (ModelArea) ModelArea->SetAnchoredPosition({0.0f, -256.0f});
            if (propertyScroll) {
                // The cast is unchecked, so the scroll view has to sit on an object whose
                // transform is a RectTransform.
                auto& rect = static_cast<engine::RectTransform&>(propertyScroll->GetTransform());
                rect.SetOffsetMax({0.0f, -890.0f});
            }
            fitRows(1.0f);
            break;
        case DeviceType::iphonex:
            fitRows(1.0f);
            break;
    }
}

void UnitCreatingPanel::RegisteButtons() {
    // Unassigned buttons are skipped, so a layout may leave some out. The listeners hold a plain
    // `this`, so the panel must still exist whenever one of them runs.
    auto on = [](const engine::Handle<engine::Button>& button, std::function<void()> call) {
        if (button) button->onClick.AddListener(std::move(call));
    };
    on(BTN_Library, [this] { Event_Click_Library(); });
    on(BTN_Create, [this] { Event_Click_Create(); });
    on(BTN_Type, [this] { Event_Click_Type(); });
    on(BTN_ArrowLeft, [this] { Event_Click_ArrowLeft(); });
    on(BTN_ArrowRight, [this] { Event_Click_ArrowRight(); });
    on(BTN_MoveType, [this] { Event_Click_MoveType(); });
    on(BTN_SmellType, [this] { Event_Click_SmellType(); });
    on(BTN_HuntType, [this] { Event_Click_HuntType(); });
    on(BTN_AttackType, [this] { Event_Click_AttackType(); });
    on(BTN_MessageType, [this] { Event_Click_MessageType(); });
    on(BTN_EnergyType, [this] { Event_Click_EnergyType(); });
    on(BTN_SplitType, [this] { Event_Click_SplitType(); });
    on(BTN_DetailBack, [this] { Event_Click_DetailBack(); });
    on(BTN_Delete, [this] { Event_Click_Delete(); });
    on(BTN_Delete_Confirm, [this] { Event_Click_DeleteConfirm(); });
    on(BTN_Share, [this] { Event_Click_Share(); });
    if (Input_ShareCode) {
        // The field is there to select the code from; what is typed into it is undone.
        Input_ShareCode->onEndEdit.AddListener([this](const std::string&) {
            if (Input_ShareCode) Input_ShareCode->SetTextWithoutNotify(shareCode);
        });
    }
    if (Input_Name) {
        // Lower-casing runs while the name is being typed, but filling in an empty name waits for
        // the end of the edit, so the player can clear the field and type afresh.
        Input_Name->onValueChanged.AddListener([this](const std::string&) { ChangeNameCheck(); });
        Input_Name->onEndEdit.AddListener([this](const std::string&) {
            if (Input_Name) EndEditNameCheck(*Input_Name);
        });
    }
    for (const auto& title : BTN_Titles) {
        if (!title) continue;
        // The listener copies this pointer, so each title button passes its own object rather than
        // a reference to the loop variable.
        GameObject* go = &title->GetGameObject();
        title->onClick.AddListener([this, go] { Event_BTNTitle_Click(go); });
    }
    // The done button stores an edit, like the way back; typing a size or a speed
    // replaces the slid value.
    on(BTN_Done, [this] { Event_Click_Done(); });
    if (Input_Size)
        Input_Size->onEndEdit.AddListener([this](const std::string&) {
            if (Input_Size) CheckSizeChange(*Input_Size);
        });
    if (Input_Speed)
        Input_Speed->onEndEdit.AddListener([this](const std::string&) {
            if (Input_Speed) CheckSpeedChange(*Input_Speed);
        });
}

void UnitCreatingPanel::Show() {
    engine::Transform& t = GetTransform();
    // The scale is set outright before the tween, so each showing shrinks from 1.2 to 1 whatever
    // scale the panel was left at.
    t.SetLocalScale(Vec3(1.2f));
    engine::Tweens::Scale(t, 1.0f, 0.2f);
}

void UnitCreatingPanel::SwitchUnitPropertyUI(UnitType ut) {
    // The first entry for the type decides, and a type without an entry leaves the rows as they
    // are. Hiding comes after showing, so an object in both lists ends up hidden.
    for (const UnitTypePropertyUI& entry : unitTypePropertyUIStruct) {
        if (entry.unitType != ut) continue;
        for (const auto& go : entry.showPropertyUIList)
            if (go) go->SetActive(true);
        for (const auto& go : entry.hidePropertyUIList)
            if (go) go->SetActive(false);
        return;
    }
}

// ---- option cycling ----

void UnitCreatingPanel::Event_Click_Type() {
    type = CycleWhole<UnitType>(typeIndex);
    SetChoiceLabel(BTN_Type.Get(), EnumName(type), DataCenter::LGKeys_unitType, type);
    splitTypeIndex = 0;
    // Must be set before the calls below: ChangeModelByType receives this record, and the attack
    // and split buttons later look up their allowed lists by its type.
    unitProperty.type = type;
    // Replaces whatever name is in the field, a typed one included, because a generated name
    // starts with the type's letter.
    if (Input_Name) Input_Name->SetText(GenerateName(type));
    ChangeReproductionByType(type);
    ChangeInteractionByType(type);
    ChangeModelByType(unitProperty);
    SwitchUnitPropertyUI(unitProperty.type);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_MoveType() {
    moveType = CycleWhole<UnitMoveType>(moveTypeIndex);
    SetChoiceLabel(BTN_MoveType.Get(), EnumName(moveType), DataCenter::LGKeys_moveType, moveType);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_SmellType() {
    smellType = CycleWhole<UnitSignal>(smellTypeIndex);
    SetChoiceLabel(BTN_SmellType.Get(), EnumNameLower(smellType), DataCenter::LGKeys_smellType,
                   smellType);
    SetButtonColour(BTN_SmellType.Get(), SmellColor());
    // A model always wears its design's smell colour.
    if (currentUnit)
        if (auto* item = currentUnit->GetComponentInChildren<UnitItem>()) item->SetUnitColor(SmellColor());
    // The models on either side wear the same colour. This call also resets their scale from
    // `currentSize`, whereas the current model above is only tinted and keeps its scale.
    DressNeighbours();
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_HuntType() {
    huntType = CycleWhole<UnitSignal>(huntTypeIndex);
    SetChoiceLabel(BTN_HuntType.Get(), EnumNameLower(huntType), DataCenter::LGKeys_smellType,
                   huntType);
    // Hunting picks from the same signals as smell, so it shares the smell keys and colours. A
    // signal without a colour leaves the button's previous one in place.
    auto colour = DataCenter::unitSignalColor.find(huntType);
    if (colour != DataCenter::unitSignalColor.end())
        SetButtonColour(BTN_HuntType.Get(), colour->second);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_AttackType() {
    // The list depends on the design's type. When there is nothing to step through, the choice and
    // label stay, but the sound and haptic below still play.
    if (CycleList(attackTypeIndex, AllowedAttacks(), attackType))
        SetChoiceLabel(BTN_AttackType.Get(), EnumName(attackType), DataCenter::LGKeys_attackType,
                       attackType);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_MessageType() {
    messageType = CycleWhole<Messaging>(messageTypeIndex);
    SetChoiceLabel(BTN_MessageType.Get(), EnumName(messageType), DataCenter::LGKeys_messageType,
                   messageType);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_EnergyType() {
    energyType = CycleWhole<Nutrient>(energyTypeIndex);
    SetChoiceLabel(BTN_EnergyType.Get(), EnumName(energyType), DataCenter::LGKeys_energyType,
                   energyType);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::Event_Click_SplitType() {
    // `splitTypeIndex` is a position in the type's own list, not an enumeration value, which is
    // why it goes back to 0 whenever the type changes.
    if (CycleList(splitTypeIndex, AllowedReproductions(), splitType))
        SetChoiceLabel(BTN_SplitType.Get(), EnumNameLower(splitType), DataCenter::LGKeys_splitType,
                       splitType);
    if (audio_btn) audio_btn->Play();
    HapticMedium();
}

void UnitCreatingPanel::ChangeReproductionByType(UnitType ut) {
    splitTypeIndex = 0;
    // The map does not exist until this has run, so it has to come before the lookup.
    InitialData();
    auto it = unitReproductionDic->find(ut);
    // With nothing allowed, the previous split choice and its label remain, although the index is
    // already back at 0.
    if (it == unitReproductionDic->end() || it->second.reproduction.empty()) {
        engine::Log::Debug("designer: no reproduction allowed for " + EnumName(ut));
        return;
    }
    // The first allowed entry is the type's default and matches the index of 0, so the next press
    // moves on to the second entry.
    splitType = it->second.reproduction.front();
    SetChoiceLabel(BTN_SplitType.Get(), EnumNameLower(splitType), DataCenter::LGKeys_splitType,
                   splitType);
}

void UnitCreatingPanel::ChangeInteractionByType(UnitType ut) {
    attackTypeIndex = 0;
    // Builds both maps if the reproduction side has not already done so; the lookup below needs
    // them.
    InitialData();
    auto it = unitInteractionDic->find(ut);
    if (it == unitInteractionDic->end() || it->second.interaction.empty()) {
        engine::Log::Debug("designer: no attack allowed for " + EnumName(ut));
        return;
    }
    // As with reproduction, the first entry is the default and agrees with the reset index.
    attackType = it->second.interaction.front();
    SetChoiceLabel(BTN_AttackType.Get(), EnumName(attackType), DataCenter::LGKeys_attackType,
                   attackType);
}

const std::vector<Interaction>* UnitCreatingPanel::AllowedAttacks() const {
    // Being const, this cannot build the maps itself. Before InitialData has run it returns null,
    // which CycleList takes as nothing to choose from.
    if (!unitInteractionDic) return nullptr;
    auto it = unitInteractionDic->find(unitProperty.type);
    // The pointer leads into the map itself, so it is good only as long as the map's entry is.
    return it == unitInteractionDic->end() ? nullptr : &it->second.interaction;
}

const std::vector<Reproduction>* UnitCreatingPanel::AllowedReproductions() const {
    if (!unitReproductionDic) return nullptr;
    auto it = unitReproductionDic->find(unitProperty.type);
    return it == unitReproductionDic->end() ? nullptr : &it->second.reproduction;
}

DesignRules UnitCreatingPanel::Rules() const {
    DesignRules rules;
    // Without a name field the limit keeps the default that DesignRules gives it.
    if (Input_Name) rules.nameLimit = Input_Name->CharacterLimit();
    // Read from the source lists rather than the lookup maps, so the rules can be asked for before
    // InitialData has run.
    for (const UnitInteraction& i : unitInteractionStruct) rules.attacks.emplace(i.unitType, i.interaction);
    for (const UnitReproduction& r : unitReproductionStruct)
        rules.reproductions.emplace(r.unitType, r.reproduction);
    if (const LibraryManager* library = LibraryManager::Instance) {
        for (const auto& [unitType, carousel] : library->unitTypeModeStructListDic) {
            // Indexing creates the entry, so a type whose carousel is empty still appears, with an
            // empty strip.
            std::vector<std::int32_t>& strip = rules.models[unitType];
            for (const auto& model : carousel.unitModelList) {
                const UnitItem* item = model ? model->GetComponentInChildren<UnitItem>() : nullptr;
                // A missing model or item is entered as 0 instead of being skipped, so that
                // positions here stay equal to positions in the carousel. Models 4, none and 7
                // give 4, 0, 7.
                strip.push_back(item ? item->modelIndex : 0);
            }
        }
    }
    return rules;
}

// ---- the model strip ----

engine::Color UnitCreatingPanel::SmellColor() const {
    auto it = DataCenter::unitSignalColor.find(smellType);
    // A signal missing from the table falls back to white, so callers get a usable colour in any
    // case.
    return it == DataCenter::unitSignalColor.end() ? engine::Color::White() : it->second;
}

void UnitCreatingPanel::TintAndScale(GameObject* model) {
    if (!model) return;
    // Half the chosen size becomes the scale on all three axes: a size of 1.5 gives 0.75.
    model->GetTransform().SetLocalScale(Vec3(1.0f) * currentSize * 0.5f);
    if (auto* item = model->GetComponentInChildren<UnitItem>()) item->SetUnitColor(SmellColor());
}

void UnitCreatingPanel::DressNeighbours() {
    const int count = static_cast<int>(UnitModelList.size());
    // The bounds check covers the ends of the strip. At index 0 of three models, -1 is dropped and
    // only model 1 is dressed.
    for (int i : {UnitIndex - 1, UnitIndex + 1})
        if (i >= 0 && i < count) TintAndScale(UnitModelList[static_cast<std::size_t>(i)].Get());
}

void UnitCreatingPanel::ModelRefresh() {
    const int count = static_cast<int>(UnitModelList.size());
    if (count == 0) {
        engine::Log::Debug("designer: the strip has no models");
        // Clearing the handle keeps later colour and size changes from reaching a model of an
        // earlier strip.
        currentUnit = nullptr;
        return;
    }
    if (UnitIndex < 0 || UnitIndex >= count) {
        engine::Log::Debug("designer: model " + std::to_string(UnitIndex) + " is not on the strip");
        // An index off the strip moves to the nearer end before it is used below: with three
        // models, -2 becomes 0 and 5 becomes 2.
        UnitIndex = UnitIndex < 0 ? 0 : count - 1;
    }
    currentUnit = UnitModelList[static_cast<std::size_t>(UnitIndex)];
    TintAndScale(currentUnit.Get());
    // The stored index comes from the model's own item, not from its place on the strip. A model
    // without an item leaves the earlier value standing.
    if (currentUnit)
        if (auto* item = currentUnit->GetComponentInChildren<UnitItem>()) modelIndex = item->modelIndex;
    DressNeighbours();
}

void UnitCreatingPanel::MoveStripTo(float x) {
    if (!Ground) return;
    // `x` is a target position, not a distance, so callers work it out from `groundStartPos` and
    // not from where a running tween has got to.
    engine::Tweens::LocalMoveX(Ground->GetTransform(), x, kStripTweenSeconds);
}

void UnitCreatingPanel::ChangeModelByType(const UnitProperty& up) {
    LibraryManager* library = LibraryManager::Instance;
    if (!library) {
        engine::Log::Debug("designer: no library to take the models from");
        return;
    }
    library->ShowUnitTypeModel(up);
    Ground = library->GetModelListRoot(up);
    UnitModelList = library->currentModelList;
    UnitIndex = 0;
    unitProperty.unitIndex = 0;
    if (Ground) {
        // An arrow press may have left a slide running on this root; unless it is stopped, it
        // would go on moving the strip after the position is set below.
        engine::Tweens::Kill(Ground->GetTransform());
        Ground->GetTransform().SetLocalPosition(Vec3(-kModelSpacing * UnitIndex, 0.0f, 0.0f));
        // This is the resting position that the arrows step from, so it must be taken after the
        // strip has been placed.
        groundStartPos = Ground->GetTransform().LocalPosition();
    }
    modelIndex = UnitIndex;
    // An empty strip gives a null handle, which TintAndScale accepts, so no separate check is
    // needed below.
    currentUnit = UnitModelList.empty() ? engine::Handle<GameObject>() : UnitModelList.front();
    TintAndScale(currentUnit.Get());
    DressNeighbours();
}

void UnitCreatingPanel::Event_Click_ArrowLeft() {
    const int count = static_cast<int>(UnitModelList.size());
    // The left arrow slides the strip left and so brings up the next model. From index 0 of three,
    // the index becomes 1 and the target one spacing lower; at index 2 the test fails. An empty
    // strip fails it too, as 0 is not below -1.
    if (UnitIndex < count - 1) {
        MoveStripTo(groundStartPos.x - kModelSpacing);
        // Updated at once rather than when the slide ends, so a quick second press aims a full
        // spacing beyond the first target.
        groundStartPos += Vec3(-kModelSpacing, 0.0f, 0.0f);
        UnitIndex = std::min(UnitIndex + 1, count - 1);
    } else {
        // At the end of the strip the target is the present resting place, so the index and
        // position stay in step.
        MoveStripTo(groundStartPos.x);
    }
    ModelRefresh();
}

void UnitCreatingPanel::Event_Click_ArrowRight() {
    // Mirrors the left arrow: from index 2, resting two spacings to the left, the strip moves to
    // one spacing and the index to 1. Index 0 is the end stop.
    if (UnitIndex > 0) {
        MoveStripTo(groundStartPos.x + kModelSpacing);
        groundStartPos += Vec3(kModelSpacing, 0.0f, 0.0f);
        UnitIndex = std::max(UnitIndex - 1, 0);
    } else {
        MoveStripTo(groundStartPos.x);
    }
    ModelRefresh();
}

void UnitCreatingPanel::Event_BTNTitle_Click(GameObject*) {}

// ---- names, typed values, labels ----

std::string UnitCreatingPanel::GenerateName(UnitType ut) const {
    // The name is the type's first letter in lower case, a dash and four random letters or digits,
    // for example "m-7kq2" for a type starting with M.
    std::string name = Lower(EnumName(ut).substr(0, 1)) + "-";
    for (int i = 0; i < 4; ++i) {
        // About half the characters are letters. The integer ranges rely on their upper bound
        // being left out: 122 is 'z' and 123 is already past it, just as '0' plus 10 is past '9'.
        if (engine::Random::Range(0.0f, 1.0f) >= 0.5f)
            name += static_cast<char>(engine::Random::Range(97, 123));
        else
            name += static_cast<char>('0' + engine::Random::Range(0, 10));
    }
    return name;
}

void UnitCreatingPanel::ChangeNameCheck() {
    if (!Input_Name) return;
    const std::string lower = Lower(Input_Name->GetText());
    // Written back without notifying, because this runs from the field's own change event and
    // would otherwise set it off again.
    if (lower != Input_Name->GetText()) Input_Name->SetTextWithoutNotify(lower);
}

void UnitCreatingPanel::EndEditNameCheck(engine::InputField& field) {
    // Only a completely empty field is filled; a name of spaces stays. The generated name is
    // already lower case, so ChangeNameCheck has nothing to alter in it.
    if (field.GetText().empty()) field.SetText(GenerateName(type));
}

void UnitCreatingPanel::CheckSizeChange(engine::InputField& field) {
    std::optional<float> typed = ParseNumber(field.GetText());
    // Text that is not a number leaves the size, the model and the bar untouched, and the field
    // keeps what was typed.
    if (!typed) return;
    float v = *typed;
    // Below 0 (and -0, which would show as "-0.00") is held at 0.
    if (v > DataCenter::maxUnitSize)
        v = DataCenter::maxUnitSize;
    else if (v <= 0.0f)
        v = 0.0f;
    // The scale is the share of the largest size, so half the maximum gives 0.5 and the maximum
    // gives 1.
    if (currentUnit) currentUnit->GetTransform().SetLocalScale(Vec3(1.0f) * v / DataCenter::maxUnitSize);
    currentSize = v;
    // The field shows the limited value rounded to two decimals, while `currentSize` keeps the
    // digits that were typed.
    field.SetTextWithoutNotify(FormatFixed2(v));
    ShowRowBar(Text_Size.Get(), 3, v / DataCenter::maxUnitSize);
}

void UnitCreatingPanel::CheckSpeedChange(engine::InputField& field) {
    std::optional<float> typed = ParseNumber(field.GetText());
    // As with the size, unreadable text changes nothing.
    if (!typed) return;
    float v = *typed;
    // Below 0 (and -0, which would show as "-0.00") is held at 0.
    if (v > DataCenter::maxSpeed)
        v = DataCenter::maxSpeed;
    else if (v <= 0.0f)
        v = 0.0f;
    currentSpeed = v;
    field.SetTextWithoutNotify(FormatFixed2(v));
    // After the limits above, the fill lies between 0 and 1, which holds as long as the maximum
    // speed is positive.
    ShowRowBar(Text_Speed.Get(), 3, v / DataCenter::maxSpeed);
}

void UnitCreatingPanel::UpdateText() {
    for (const auto& label : LanguageText)
        if (label) LanguageManager::ChangeLanguageText(label.Get());
}

void UnitCreatingPanel::ResetContentPostion() {
    // Movement is stopped first, so that a list still gliding from a flick does not drift away
    // from the top again.
    if (propertyScroll) propertyScroll->StopMovement();
    if (ScrollContent) ScrollContent->SetAnchoredPosition({0.0f, 0.0f});
}

void UnitCreatingPanel::HapticLight() { engine::Haptics::Impact(engine::HapticImpact::Light); }
// The option-cycling handlers use this strength, and they call it whether or not the choice
// changed.
void UnitCreatingPanel::HapticMedium() { engine::Haptics::Impact(engine::HapticImpact::Medium); }
void UnitCreatingPanel::HapticHeavy() { engine::Haptics::Impact(engine::HapticImpact::Heavy); }

}  // namespace petri
