#pragma once
// Every trait of one picked unit: names and values, a fill bar for each numeric trait.
//
// Rows are addressed by child position: child 1 of every row is its value (a label, or for
// the two signal rows a colour plate whose child 0 is the label), child 2 of a numeric row
// its bar. The panel shows the record as it was when the unit was picked.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "domain/UnitProperty.h"
#include "engine/core/Object.h"
#include "simulation/LineageBook.h"

namespace petri::engine {
class Button;
class GameObject;
class Text;
}  // namespace petri::engine

namespace petri {

class DishCamera;
class LineageView;
class MicroBehaviour;

class UnitInfoPanel : public engine::Component {
public:
    engine::Handle<engine::Button> btn_close;
    /// Closes the panel and keeps the shown unit centred in the dish's view.
    engine::Handle<engine::Button> btn_follow;
    engine::Handle<DishCamera> dishCamera;
    engine::Handle<engine::GameObject> itemName;
    engine::Handle<engine::GameObject> itemUnitType;
    engine::Handle<engine::GameObject> itemUnitMoveType;
    engine::Handle<engine::GameObject> itemSmellType;
    engine::Handle<engine::GameObject> itemHuntType;
    engine::Handle<engine::GameObject> itemAttackType;
    engine::Handle<engine::GameObject> itemMessageType;
    engine::Handle<engine::GameObject> itemEnergyType;
    engine::Handle<engine::GameObject> itemSplitType;
    engine::Handle<engine::GameObject> itemUnitSize;
    engine::Handle<engine::GameObject> itemMaxSpeed;
    engine::Handle<engine::GameObject> itemHealthPoint;
    engine::Handle<engine::GameObject> itemEnergy;
    engine::Handle<engine::GameObject> itemAttackPoint;
    engine::Handle<engine::GameObject> itemPoisoningPoint;
    engine::Handle<engine::GameObject> itemPoisoningTime;
    engine::Handle<engine::GameObject> itemImmunity;
    engine::Handle<engine::GameObject> itemMetabolism;
    engine::Handle<engine::GameObject> itemWeakness;
    engine::Handle<engine::GameObject> itemMaturityAge;
    /// The rows' title labels, each with a language key.
    std::vector<engine::Handle<engine::Text>> TitleText;
    /// The buttons' labels that carry a language key ("Follow").
    std::vector<engine::Handle<engine::Text>> ButtonText;

    // ---- the unit's line, below the rows ----
    /// The line's and the Keep button's captions, each with a language key.
    std::vector<engine::Handle<engine::Text>> LineText;
    engine::Handle<engine::Text> generationValue;
    engine::Handle<engine::Text> ageValue;
    engine::Handle<engine::Text> ancestorValue;
    engine::Handle<engine::Text> descendantsValue;
    /// Stores what the picked unit inherited as a new design.
    engine::Handle<engine::Button> btn_keep;
    /// One line under the buttons: what the last Keep did.
    engine::Handle<engine::Text> keepMessage;
    /// Opens the shown unit's line of descent in `lineageView` in place of the panel.
    engine::Handle<engine::Button> btn_lineage;
    engine::Handle<LineageView> lineageView;
    /// The picked unit's model view and its frame: hidden while an ancestor's record is
    /// shown (the model is the picked unit's body, not the ancestor's).
    std::vector<engine::Handle<engine::GameObject>> modelView;

    /// What the shown unit was born with (its live record when the run has no entry for
    /// it), its generation and the name of the design its line started from.
    UnitProperty shownInherited;
    std::int32_t shownGeneration = 0;
    std::string shownDesignName;
    /// The shown record's entry in the lineage book (0 when it has none), and the unit
    /// whose line "Lineage" opens: the picked unit, also while one of its ancestors'
    /// records is shown.
    LineageId shownLineage = 0;
    LineageId lineageSubject = 0;

    /// Connects the close button (once, when the panel is first made).
    void Start() override;

    /// Fills the rows from a copy of the unit's record, and the line below them from the
    /// run's lineage book.
    void ShowUnitInfo(MicroBehaviour& CMB);
    /// Fills the rows from the record a generation of `subject`'s line was born with, and
    /// the line below them from its entry. The picked unit itself shows as when picked.
    void ShowLineageRecord(const LineageNode& node, LineageId subject);
    /// Hides the panel (the pick stays) and opens the subject's line of descent.
    void OpenLineage();
    /// Hides the panel and the picked unit's view, and lets the next unit be picked.
    void HidePanelActive();
    /// Follows the shown unit (while it lives) and hides the panel.
    void FollowShownUnit();

    /// A number in the shortest text that reads back to the same value ("90", "2.5").
    static std::string GeneralNumber(float value);

private:
    void ShowRows(const UnitProperty& up);
    void ShowLine(const LineageNode* node, const UnitProperty& up, float age);
    engine::Handle<engine::Transform> shownUnit;
    // The unit picked in the dish, to show it live again from its own row of the line.
    engine::Handle<MicroBehaviour> pickedUnit;
};

}  // namespace petri
