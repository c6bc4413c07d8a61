// Picking a unit in the paused dish and its info panel, as a player does it: tap Pause,
// tap a unit, read the rows, tap the close button.

#include <cmath>

#include "DishPlayer.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri::testing {
namespace {

// The fixture starts a run with one calm design, and the tests then pause it, tap a unit and
// inspect the panel and the model copy that follow. A pick needs a paused dish and showInfoPanel
// set; it clears that flag, and closing the panel sets it again, so the flag works as a gate for
// one pick at a time. The panel object is made at the first pick and kept when closed, while the
// model copy is replaced with each pick. The helpers read a row by the order of its children.
class InfoPanel : public DishPlayer {
protected:
    // The base SetUp comes first because it resets the shared state and would wipe the selection.
    // The half second after Start gives the run time to put units in the dish before a test looks
    // for one.
    void SetUp() override {
        DishPlayer::SetUp();
        Select({CalmDesign("11")});
        Load();
        StepSeconds(0.3f);  // the panels have slid into place
        TapOn(gm().BTN_Start);
        StepSeconds(0.5f);
    }
    // An ASSERT in a helper leaves only the helper, so a failed pause is reported here while the
    // calling test carries on.
    void Pause() {
        TapOn(gm().BTN_Pause);
        ASSERT_TRUE(DataCenter::gamePause);
    }
    /// Taps a unit that a tap reaches; returns it.
    MicroBehaviour* TapAUnit(const MicroBehaviour* other = nullptr) {
        // Looks for a unit that is visible, clear of the interface and first under the finger, as
        // a blind tap could hit a button or a neighbour. EXPECT is used because ASSERT cannot be
        // used in a function that returns a value.
        auto unit = TappableUnit(other);
        EXPECT_TRUE(unit) << "no unit clear of the interface";
        if (!unit) return nullptr;
        TapAt(unit->second);
        return unit->first;
    }
    // Returns null until a first pick has created the panel, so tests check that the panel is open
    // before they use it.
    UnitInfoPanel* Panel() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go ? go->GetComponent<UnitInfoPanel>() : nullptr;
    }
    // Existence alone is not enough: a closed panel still exists but is inactive.
    bool PanelOpen() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go && go->IsActiveInHierarchy();
    }
    // The second child of a row holds the value in one of two shapes: the Text sits on that child,
    // or on the child's own first child. Both are tried in that order.
    static std::string Value(const engine::Handle<GameObject>& row) {
        engine::Transform* v = row->GetTransform().GetChild(1);
        if (auto* t = v->GetGameObject().GetComponent<engine::Text>()) return t->GetText();
        return v->GetChild(0)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }
    // The bar is the third child. Call this only for rows that have one.
    static float Fill(const engine::Handle<GameObject>& row) {
        return row->GetTransform().GetChild(2)->GetGameObject().GetComponent<engine::Image>()
            ->FillAmount();
    }
};

// The panel handle must still be empty, which shows that no panel was created, and not merely that
// one is hidden. The gate stays open for a later pick.
TEST_F(InfoPanel, ATapOnAUnitWhileRunningPicksNothing) {
    TapAUnit();
    EXPECT_TRUE(gm().showInfoPanel);
    EXPECT_FALSE(UIManager::Instance->infoPanelInstance);
    EXPECT_FALSE(gm().CameraInfoModel->IsActiveSelf());
}

TEST_F(InfoPanel, APausedPickShowsTheUnitsModelScaledToItsSizeAndItsTraits) {
    Pause();
    // Starting the run and pausing may already have left entries, so the pick is measured as
    // exactly one more than this count.
    const std::size_t buzzes = engine::Haptics::Recorded().size();
    MicroBehaviour* mb = TapAUnit();
    ASSERT_NE(mb, nullptr);
    EXPECT_FALSE(gm().showInfoPanel);
    EXPECT_TRUE(gm().CameraInfoModel->IsActiveSelf());
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(engine::Haptics::Recorded().size(), buzzes + 1);
    EXPECT_TRUE(engine::Log::Contains("Select!"));

    GameObject* copy = gm().currentInfoModel.Get();
    ASSERT_NE(copy, nullptr);
    // The copy hangs under the model root at its origin, so the uniform scale taken from the
    // unit's size is what sets how large it looks.
    EXPECT_EQ(copy->GetTransform().Parent(), &gm().infoModelRoot->GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(mb->unitProperty.size));
    // Only the panel's own camera draws the copy; the dish's camera never shows it.
    EXPECT_FALSE(engine::Camera::Main()->DrawsLayer(copy->GetLayer()));

    UnitInfoPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Value(panel->itemName), "design11");
    EXPECT_EQ(Value(panel->itemUnitType), "Bacteria");
    EXPECT_EQ(Value(panel->itemUnitMoveType), "None");
    EXPECT_EQ(Value(panel->itemSmellType), "beta");
    EXPECT_EQ(panel->itemSmellType->GetTransform().GetChild(1)->GetGameObject()
                  .GetComponent<engine::Image>()->GetColor(),
              DataCenter::unitSignalColor.at(UnitSignal::Beta));
    EXPECT_EQ(Value(panel->itemAttackType), "none");
    EXPECT_EQ(Value(panel->itemEnergyType), "facultative");
    // Every title is in the scene's language.
    ASSERT_EQ(panel->TitleText.size(), 20u);
    for (const auto& title : panel->TitleText) {
        const std::string key = title->GetGameObject().GetComponent<LGKey>()->GetLgKey();
        EXPECT_EQ(title->GetText(), LanguageManager::GetTextByKey(key)) << key;
    }
}

TEST_F(InfoPanel, ThePanelFlashesInFromNineTenths) {
    Pause();
    TapAUnit();
    ASSERT_TRUE(PanelOpen());
    // The tap's pick ran one frame ago; the tween lasts 0.1 s.
    EXPECT_LT(UIManager::Instance->infoPanelInstance->GetTransform().LocalScale().x, 1.0f);
    // Twelve frames, twice the length of the tween, so the scale must have settled at exactly 1.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(UIManager::Instance->infoPanelInstance->GetTransform().LocalScale().x, 1.0f);
}

// Follows the gate through a whole round: pick, refused second pick, close, new pick.
TEST_F(InfoPanel, OnlyOnePickUntilThePanelClosesThenTheNextTapPicksAgain) {
    Pause();
    MicroBehaviour* first = TapAUnit();
    ASSERT_NE(first, nullptr);
    // A handle and not a raw pointer, because it turns false once the object is destroyed, which
    // is tested further down.
    const engine::Handle<GameObject> firstCopy = gm().currentInfoModel;
    GameObject* panelObject = UIManager::Instance->infoPanelInstance.Get();

    // The panel covers much of the dish; a unit still in sight is not picked.
    if (auto other = TappableUnit(first)) {
        // This tap would be a valid pick if the gate were open, so an unchanged copy shows that
        // the gate held.
        TapAt(other->second);
        EXPECT_EQ(gm().currentInfoModel.Get(), firstCopy.Get());
    }

    TapOn(Panel()->btn_close);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(gm().showInfoPanel);
    EXPECT_FALSE(gm().CameraInfoModel->IsActiveSelf());

    // Leaves out the first unit, so the new pick has to come from a different one.
    MicroBehaviour* second = TapAUnit(first);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(PanelOpen());
    // The panel is shown again, not made again; the old model copy is gone.
    EXPECT_EQ(UIManager::Instance->infoPanelInstance.Get(), panelObject);
    // Gives the destruction of the old copy a frame to complete before its handle is tested.
    Step();
    EXPECT_FALSE(firstCopy);
    EXPECT_EQ(gm().currentInfoModel->GetTransform().LocalScale(), Vec3(second->unitProperty.size));
}

// The key must leave the same state as the close button: panel hidden and the gate open again.
TEST_F(InfoPanel, EscapeClosesTheOpenPanel) {
    Pause();
    TapAUnit();
    ASSERT_TRUE(PanelOpen());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(gm().showInfoPanel);
}

// The record shown is the one the unit holds when it is picked.
struct TraitCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*edit)(UnitProperty&);
    engine::Handle<GameObject> UnitInfoPanel::*row;
    const char* text;
    float fill;  // < 0: the row has no bar
    friend void PrintTo(const TraitCase& c, std::ostream* os) { *os << c.name; }
};

class InfoPanelTraits : public InfoPanel, public ::testing::WithParamInterface<TraitCase> {};

TEST_P(InfoPanelTraits, RowsShowTheTraitInItsFormatAndBar) {
    const TraitCase& c = GetParam();
    Pause();
    // It is not known beforehand which unit the tap will reach, so all of them get the edit. It is
    // made before the tap because the panel reads the record at the pick.
    for (MicroBehaviour* mb : Units()) c.edit(mb->unitProperty);
    TapAUnit();
    ASSERT_TRUE(PanelOpen());
    const auto& row = Panel()->*c.row;
    EXPECT_EQ(Value(row), c.text);
    if (c.fill >= 0.0f) {
        EXPECT_NEAR(Fill(row), c.fill, 1e-5f);
    }
}

using P = UnitInfoPanel;
// Each bar is the value over the trait's full scale: 90 of 100 gives 0.9, 2.5 of 10 gives 0.25 and
// 12.345 of 20 gives about 0.617. Formats differ by row: energy keeps 12.375, while maturity shows
// two decimals, so 12.345 becomes 12.35. Rows that show a word carry a fill of -1 and skip the bar
// check.
INSTANTIATE_TEST_SUITE_P(
    Edges, InfoPanelTraits,
    ::testing::Values(
        TraitCase{"SizeHalf", [](UnitProperty& u) { u.size = 0.5f; }, &P::itemUnitSize,
                  "0.50", 0.5f},
        TraitCase{"SplitBinaryFission",
                  [](UnitProperty& u) { u.splitType = Reproduction::BinaryFission; },
                  &P::itemSplitType, "binaryfission", -1.0f},
        TraitCase{"TypeVirus", [](UnitProperty& u) { u.type = UnitType::Virus; },
                  &P::itemUnitType, "Virus", -1.0f},
        TraitCase{"HealthGeneral", [](UnitProperty& u) { u.healthPoint = 90.0f; },
                  &P::itemHealthPoint, "90", 0.9f},
        TraitCase{"SpeedGeneral", [](UnitProperty& u) { u.maxSpeed = 2.5f; },
                  &P::itemMaxSpeed, "2.5", 0.25f},
        TraitCase{"EnergyGeneral", [](UnitProperty& u) { u.energy = 12.375f; },
                  &P::itemEnergy, "12.375", 0.12375f},
        TraitCase{"PoisonTwoDecimals", [](UnitProperty& u) { u.poisoningTime = 5.0f; },
                  &P::itemPoisoningTime, "5.00", 0.5f},
        TraitCase{"MaturityTwoDecimals", [](UnitProperty& u) { u.maturityAge = 12.345f; },
                  &P::itemMaturityAge, "12.35", 12.345f / 20.0f},
        TraitCase{"HuntSignal", [](UnitProperty& u) { u.huntType = UnitSignal::Gamma; },
                  &P::itemHuntType, "gamma", -1.0f}),
    [](const ::testing::TestParamInfo<TraitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
