#pragma once
// The designer: the full-screen panel of the library where the player builds a new unit
// design, or changes or deletes a stored one.
//
// The panel holds the design being worked on and the current value of each of its eight
// choices. Each choice button steps its choice through the values the unit type allows;
// the models of the type stand on a strip that the arrows and a sideways slide browse;
// size and speed follow a press-and-slide on their rows; holding a row opens its help.
// Create, back, done and delete store the design as a unit file and an index entry and
// hand the change to the library.
//
// The work is split over several files by concern: UnitCreatingPanel.cpp (state, option
// cycling, model strip, name field), UnitCreatingPanelDisplay.cpp (putting a design on
// the panel), UnitCreatingPanelGestures.cpp (the per-frame pointer gestures),
// UnitCreatingPanelStore.cpp (create, edit, delete), UnitCreatingPanelShare.cpp (the share
// code of a stored design) and UnitCreatingPanelHelp.cpp (the help overlay).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/PairingRecords.h"
#include "domain/DesignRules.h"
#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEventData.h"

namespace petri::engine {
class AudioSource;
class Button;
class Camera;
class EventSystem;
class GraphicRaycaster;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace petri::engine

namespace petri {

class UnitCreatingPanel : public engine::Component {
public:
    // ---- scene values the scene builder assigns before Awake, then the panel's state ----
    /// Help overlay; child 0 carries the image that fades.
    engine::Handle<engine::GameObject> DetailPanel;
    engine::Handle<engine::Button> BTN_DetailBack;
    /// Root of the model strip of the current unit type.
    engine::Handle<engine::GameObject> Ground;
    /// The current type's models in strip order.
    std::vector<engine::Handle<engine::GameObject>> UnitModelList;
    /// Per unit type, the rows to show and to hide.
    std::vector<UnitTypePropertyUI> unitTypePropertyUIStruct;
    /// Per unit type, the reproduction choices allowed, in cycling order.
    std::vector<UnitReproduction> unitReproductionStruct;
    /// Built from the list above on the first InitialData.
    std::optional<std::map<UnitType, UnitReproduction>> unitReproductionDic;
    /// Per unit type, the attack choices allowed, in cycling order.
    std::vector<UnitInteraction> unitInteractionStruct;
    std::optional<std::map<UnitType, UnitInteraction>> unitInteractionDic;
    engine::Handle<engine::Button> BTN_Library;
    engine::Handle<engine::Button> BTN_Create;
    engine::Handle<engine::Button> BTN_Done;
    engine::Handle<engine::Button> BTN_ArrowLeft;
    engine::Handle<engine::Button> BTN_ArrowRight;
    /// The strip's slide area.
    engine::Handle<engine::GameObject> TriggerSlide;
    /// Section title buttons; child 0 of each is a localised label.
    std::vector<engine::Handle<engine::Button>> BTN_Titles;
    engine::Handle<engine::InputField> Input_Name;
    engine::Handle<engine::Button> BTN_Type;
    engine::Handle<engine::Button> BTN_MoveType;
    engine::Handle<engine::Button> BTN_SmellType;
    engine::Handle<engine::Button> BTN_HuntType;
    engine::Handle<engine::Button> BTN_AttackType;
    engine::Handle<engine::Button> BTN_MessageType;
    engine::Handle<engine::Button> BTN_EnergyType;
    engine::Handle<engine::Button> BTN_SplitType;
    /// Value labels of the size and speed rows (child 2 of their row).
    engine::Handle<engine::Text> Text_Size;
    engine::Handle<engine::Text> Text_Speed;
    /// Change of size and of speed per pixel of sideways drag; negative, so that a drag
    /// to the right grows the value.
    float slideSize = 0.0f;
    float slideSpeed = 0.0f;
    int typeIndex = 0;
    engine::Handle<engine::GameObject> currentUnit;
    int moveTypeIndex = 0;
    int smellTypeIndex = 0;
    int huntTypeIndex = 0;
    int attackTypeIndex = 0;
    int messageTypeIndex = 0;
    int splitTypeIndex = 0;
    int energyTypeIndex = 0;
    /// Position of currentUnit in UnitModelList.
    int UnitIndex = 0;
    /// Model number stored with the design.
    int modelIndex = 0;
    /// Seconds the pointer has been over a size or speed trigger, over all touches.
    float PressTime = 0.0f;
    bool pressed = false;
    bool slideArea = false;
    bool scrollArea = false;
    engine::Handle<engine::RectTransform> HeadArea;
    engine::Handle<engine::RectTransform> ModelArea;
    engine::Handle<engine::ScrollRect> propertyScroll;
    engine::Handle<engine::RectTransform> ScrollContent;
    /// The raycaster of the canvas the panel is drawn on (found in Awake when unset).
    engine::Handle<engine::GraphicRaycaster> m_Raycaster;
    /// Made afresh for each hit test.
    engine::PointerEventData m_PointerEventData;
    /// The UI event system (looked up each frame).
    engine::EventSystem* m_EventSystem = nullptr;
    engine::Vec3 prePos{0.0f};
    engine::Vec3 currentPos{0.0f};
    engine::Vec3 touchStartPos{0.0f};
    engine::Vec3 touchEndPos{0.0f};
    /// The trigger being worked.
    engine::Handle<engine::GameObject> currentTrigger;
    UnitType type = UnitType::Bacteria;
    UnitMoveType moveType = UnitMoveType::Light;
    UnitSignal smellType = UnitSignal::Alpha;
    UnitSignal huntType = UnitSignal::Alpha;
    Interaction attackType = Interaction::Destruction;
    Messaging messageType = Messaging::Acceleration;
    Nutrient energyType = Nutrient::Aerobic;
    Reproduction splitType = Reproduction::BinaryFission;
    float currentSize = 0.0f;
    float currentSpeed = 0.0f;
    /// The design record being worked on.
    UnitProperty unitProperty;
    engine::Handle<engine::Text> text_healthPoint;
    engine::Handle<engine::Text> text_energy;
    engine::Handle<engine::Text> text_attackPoint;
    engine::Handle<engine::Text> text_poisoningPoint;
    engine::Handle<engine::Text> text_poisoningTime;
    engine::Handle<engine::Text> text_immunity;
    engine::Handle<engine::Text> text_metabolism;
    engine::Handle<engine::Text> text_weakness;
    engine::Handle<engine::Text> text_maturityAge;
    engine::Handle<engine::Button> BTN_Delete;
    engine::Handle<engine::Button> BTN_Delete_Confirm;
    /// The row that holds the delete buttons.
    engine::Handle<engine::GameObject> item_property_delete;
    /// Fixed labels re-localised when a design is shown.
    std::vector<engine::Handle<engine::Text>> LanguageText;
    /// Strip movement per pixel of sideways drag.
    float slideUnitSpeed = 0.0f;
    /// Rest position of Ground for the model on show.
    engine::Vec3 groundStartPos{0.0f};
    engine::Handle<engine::AudioSource> audio_btn;
    /// Size and speed at the last haptic tick.
    float tempSize = 0.0f;
    float tempSpeed = 0.0f;
    /// True while a new design is on the panel, false while a stored one is edited.
    bool initialSelf = true;
    /// "unit_<id>" of the stored design on the panel.
    std::string editUnitFileName;

    // ---- further scene values of this build ----
    /// Typed entry of size and speed: the fields on the value labels' own objects.
    engine::Handle<engine::InputField> Input_Size;
    engine::Handle<engine::InputField> Input_Speed;
    /// Draws the model strip into the strip's picture; on only while the panel is open.
    engine::Handle<engine::Camera> modelCamera;
    /// One line telling the player that a store or delete failed; hidden otherwise.
    engine::Handle<engine::Text> Text_Message;
    /// The share row of a stored design: the button, the field that shows the design's
    /// share code once pressed (the player can select and copy it), and a hint below it.
    engine::Handle<engine::GameObject> item_property_share;
    engine::Handle<engine::Button> BTN_Share;
    engine::Handle<engine::InputField> Input_ShareCode;
    engine::Handle<engine::Text> Text_ShareHint;

    // ---- engine hooks ----
    /// Lays the panel out for the device and connects the controls.
    void Awake() override;
    /// The gestures, and the share hint once the clipboard has answered, once per frame.
    void Update() override {
        TouchControl();
        ShowShareOutcome();
    }

    // ---- state, option cycling, model strip, name field ----
    void InitialData();
    void SetUIMatch();
    void RegisteButtons();
    /// Pop-in: scale 1.2 tweened to 1 over 0.2 s.
    void Show();
    void SwitchUnitPropertyUI(UnitType ut);
    void Event_Click_Type();
    void Event_Click_MoveType();
    void Event_Click_SmellType();
    void Event_Click_HuntType();
    void Event_Click_AttackType();
    void Event_Click_MessageType();
    void Event_Click_EnergyType();
    void Event_Click_SplitType();
    void ChangeReproductionByType(UnitType ut);
    void ChangeInteractionByType(UnitType ut);
    void ChangeModelByType(const UnitProperty& up);
    /// Next model (the strip moves left).
    void Event_Click_ArrowLeft();
    /// Previous model (the strip moves right).
    void Event_Click_ArrowRight();
    void Event_BTNTitle_Click(engine::GameObject* go);
    /// A fresh default name: the type's letter, "-", and four random letters or digits.
    std::string GenerateName(UnitType ut) const;
    void ChangeNameCheck();
    void EndEditNameCheck(engine::InputField& field);
    void CheckSizeChange(engine::InputField& field);
    void CheckSpeedChange(engine::InputField& field);
    void UpdateText();
    /// Scroll content back to the top.
    void ResetContentPostion();
    void HapticLight();
    void HapticMedium();
    void HapticHeavy();

    // ---- putting a design on the panel ----
    /// Draws a new design at random.
    void InitialCreatingPanel();
    /// The record Create would store for the panel's choices now (the panel is unchanged).
    UnitProperty NewDesign();
    /// What this designer can store: its name limit, the choices it offers for each type
    /// and the models on each type's strip.
    DesignRules Rules() const;
    /// Shows a stored design for editing.
    void ShowUnitProperty(const UnitProperty& up);

    // ---- gestures ----
    void TouchControl();
    /// The same gestures for the left mouse button. The per-frame step uses TouchControl,
    /// which also follows the mouse where the device has no touch screen.
    void MouseControl();

    // ---- create, edit, delete ----
    void Event_Click_Create();
    void Event_Click_Library();
    void Event_Click_Done();
    void Event_Click_Delete();
    void Event_Click_DeleteConfirm();
    engine::Routine ResetDeleteBTN();
    /// A new design id: the digits of the local date and time.
    std::string GenerateUnitFileName() const;
    /// Raises the local data version by one.
    void UpdateCloudUnitData(const UnitProperty& up, bool del);
    void HideCreatingPanel();
    void ReturnToLibrary();

    // ---- sharing ----
    /// Shows the share code of the design as it stands on the panel and puts it on the
    /// clipboard; a design a code cannot hold says why in the message line.
    void Event_Click_Share();
    /// The share row for the design on the panel: shown for a stored design, its code
    /// hidden until Share is pressed.
    void ResetShareRow(bool storedDesign);
    /// The share hint says what the clipboard did with the code: copied, or refused (the
    /// code stays in its field to copy by hand); nothing while the clipboard has not answered.
    void ShowShareOutcome();

    // ---- help overlay ----
    void ShowItemDetail(const std::string& lgKey);
    void Event_Click_DetailBack();
    void HideDetail();

    /// Seconds the delete button waits in its confirm state.
    static constexpr float kDeleteConfirmSeconds = 3.0f;

    /// Models of a strip (and of the library's carousels) stand this far apart along x.
    static constexpr float kModelSpacing = 4.0f;
    /// Gives `up` the base traits every new design starts from (the player never sets them
    /// in the designer): health, energy, attack, poison, immunity, metabolism, weakness
    /// and maturity age.
    static void ApplyBaseTraits(UnitProperty& up);

private:
    // The pointer of one frame, as TouchControl and MouseControl each read it.
    struct PointerFrame {
        bool began = false;
        bool down = false;
        bool ended = false;
        engine::Vec2 position{0.0f};
        engine::Vec2 delta{0.0f};
        bool mouse = false;
    };
    void StepGestures(const PointerFrame& pointer);
    void HitTest(const PointerFrame& pointer);
    void SlideArmedRow(float dx);
    void SnapStrip();
    void ReleaseArmedRow();

    void ModelRefresh();
    void DressNeighbours();
    void TintAndScale(engine::GameObject* model);
    engine::Color SmellColor() const;
    const std::vector<Interaction>* AllowedAttacks() const;
    const std::vector<Reproduction>* AllowedReproductions() const;
    void MoveStripTo(float x);

    void CommonOpening();
    void ShowSizeAndSpeed();
    void ShowTraits();
    void ShowChoiceLabels(bool storedDesign);
    void ShowSignalColours();
    void RedrawTitles();
    void LoadStrip();

    void ApplyEmptyNameRule();
    void CopyChoicesIntoRecord();
    /// The choice buttons' positions from the current choices.
    void SyncChoiceIndices();
    void StoreEdit(bool fromBack);
    void ShowFailure(const std::string& key, const char* fallback);
    void ClearFailure();

    engine::RoutineId deleteWait = 0;
    /// The code last shown; the field is put back to it when the player edits it.
    std::string shareCode;
    /// A copy of the code waits for the clipboard's answer before the hint shows.
    bool shareHintWaiting = false;
};

}  // namespace petri
