// Choosing designs for a run: selection mode, the toggles, the at-most-four rule, the
// order of the selection, Cancel, and Play taking exactly the chosen designs to the dish.

#include "LibrarySceneFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localisation/LanguageManager.h"
#include "scenes/LibraryScene.h"
#include "simulation/GameManager.h"

namespace petri::testing {
namespace {

// Checks how designs are picked for a run, from the first tick on a card to the dish that receives
// them. Each test starts with the library already in selection mode, and ticks cards by tapping
// their toggles. The choice lives in two static maps in DataCenter, one of designs and one of
// cards, both keyed by design id; they must agree, and they outlive the library scene. Their key
// order is the order of places in the run, which Play hands on to GameManager.
class Selection : public LibrarySceneTest {
protected:
    void SetUp() override {
        LibrarySceneTest::SetUp();
        Load();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on outside
        // selection mode.
        ASSERT_TRUE(Tap("BTN_Select"));
    }
    // The same call ticks and unticks, as it only taps the toggle. Its result tells whether the
    // tap landed, not whether the design was accepted.
    bool Tick(const std::string& id) { return Tap("Toggle_" + id); }
    static std::vector<std::string> Chosen() { return DataCenter::SelectedUnitProperty.Keys(); }
    // An empty handle counts as not shown, and so does a button whose own object is active under
    // an inactive parent.
    static bool Shown(const engine::Handle<engine::Button>& b) {
        return b && b->GetGameObject().IsActiveInHierarchy();
    }
};

TEST_F(Selection, SelectModeSwapsTheButtonsAndShowsEveryToggle) {
    EXPECT_FALSE(Shown(lm().BTN_Select));
    EXPECT_FALSE(Shown(lm().BTN_Add));
    EXPECT_FALSE(Shown(lm().BTN_Setting));
    EXPECT_TRUE(Shown(lm().BTN_Cancel));
    ASSERT_TRUE(Shown(lm().BTN_Play));
    // Play appears together with the mode but cannot be used until at least one design is chosen.
    EXPECT_FALSE(lm().BTN_Play->Interactable());
    for (const std::string& id : CardIds()) {
        EXPECT_TRUE(Item(id)->toggle->GetGameObject().IsActiveInHierarchy()) << id;
        EXPECT_FALSE(Item(id)->BTN_Detail->GetGameObject().IsActiveInHierarchy()) << id;
    }
}

TEST_F(Selection, AFifthTickChangesNothing) {
    for (const char* id : {"1001", "1002", "1003", "1004"}) ASSERT_TRUE(Tick(id));
    StepSeconds(0.3f);
    // The count is taken once the four accepted ticks have settled, so any difference later comes
    // from the fifth.
    const auto haptics = engine::Haptics::Recorded().size();
    // The tap itself succeeds; the refusal happens in the handling of the toggle, which then has
    // to undo the tick.
    ASSERT_TRUE(Tick("1005"));
    StepSeconds(0.3f);
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
    EXPECT_EQ(DataCenter::SelectedLibraryItem.Size(), 4u);
    LibraryItem* fifth = Item("1005");
    EXPECT_EQ(fifth->background->GetColor(), fifth->color_normal);
    EXPECT_FLOAT_EQ(fifth->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(engine::Haptics::Recorded().size(), haptics);
    EXPECT_TRUE(lm().BTN_Play->Interactable());
    // The refused tick is not left drawn, and the player is told why.
    EXPECT_FALSE(fifth->toggle->IsOn());
    engine::GameObject* notice = Find("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsActiveInHierarchy());
    EXPECT_EQ(notice->GetComponent<engine::Text>()->GetText(), "Up to four designs");
    // Unticking one makes room: the fifth can be ticked now.
    ASSERT_TRUE(Tick("1002"));
    ASSERT_TRUE(Tick("1005"));
    EXPECT_TRUE(fifth->toggle->IsOn());
    // Unticking 1002 frees the second place and 1005 moves into it, so the order is 1001, 1005,
    // 1003, 1004 and not 1005 at the end.
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"1001", "1005", "1003", "1004"}));
}

TEST_F(Selection, GrownNeighboursKeepAVisibleGapInTheSamePlaces) {
    // This is the card's rectangle with its current scale included; the lambda below measures the
    // background, which is what the player sees as the card. ShownRect's result is dereferenced
    // unchecked, so the cards asked for must be on screen.
    const auto shown = [&](const std::string& id) {
        return *engine::EventSystem::ShownRect(*Item(id)->GetGameObject().GetComponent<engine::RectTransform>());
    };
    const auto drawn = [&](const std::string& id) {
        return *engine::EventSystem::ShownRect(*Item(id)->background->GetRectTransform());
    };
    // 1001 and 1002 share the first row; 1004 sits below 1001.
    const engine::UiRect cellBefore = shown("1001");
    for (const char* id : {"1001", "1002", "1004"}) ASSERT_TRUE(Tick(id));
    StepSeconds(0.3f);
    for (const char* id : {"1001", "1002", "1004"})
        EXPECT_FLOAT_EQ(Item(id)->GetTransform().LocalScale().x, LibraryItem::kSelectedScale);
    // The gap runs from the right edge of 1001 to the left edge of 1002, both grown, so it must
    // survive the growth of two neighbours.
    EXPECT_GT(drawn("1002").x - (drawn("1001").x + drawn("1001").width), 4.0f);
    // Here y grows upwards: 1004 lies lower, so its top edge is y plus height and the gap is what
    // remains up to the bottom of 1001.
    EXPECT_GT(drawn("1001").y - (drawn("1004").y + drawn("1004").height), 4.0f);
    // The card's cell (where it is tapped) is where it was; only the drawing is inset.
    const engine::UiRect cellAfter = shown("1001");
    // Centres are compared rather than edges, because the card is scaled up and its edges move
    // outwards while its centre stays.
    EXPECT_NEAR(cellAfter.x + cellAfter.width * 0.5f, cellBefore.x + cellBefore.width * 0.5f, 0.5f);
    EXPECT_NEAR(cellAfter.y + cellAfter.height * 0.5f, cellBefore.y + cellBefore.height * 0.5f, 0.5f);
    // Unticked, the background fills the card again.
    ASSERT_TRUE(Tick("1001"));
    StepSeconds(0.3f);
    EXPECT_NEAR(drawn("1001").width, shown("1001").width, 0.5f);
}

TEST_F(Selection, APickAfterADropTakesTheDroppedPlace) {
    for (const char* id : {"1001", "1002", "1003"}) ASSERT_TRUE(Tick(id));
    ASSERT_TRUE(Tick("1001"));  // off again
    ASSERT_TRUE(Tick("1004"));
    // 1001 held the first place and gave it up, so 1004 comes first while 1002 and 1003 keep
    // theirs.
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"1004", "1002", "1003"}));
    // The two maps are compared as ordered lists, so a place reused in one but appended in the
    // other would be caught.
    EXPECT_EQ(DataCenter::SelectedLibraryItem.Keys(), Chosen());
}

TEST_F(Selection, DroppingTheLastDesignMakesPlayUnusableAndHidesItsImage) {
    ASSERT_TRUE(Tick("1002"));
    EXPECT_TRUE(lm().BTN_Play->Interactable());
    ASSERT_TRUE(Tick("1002"));
    EXPECT_FALSE(lm().BTN_Play->Interactable());
    // Being unusable and being drawn are separate states, so the Image is checked in addition to
    // Interactable.
    EXPECT_FALSE(lm().BTN_Play->GetGameObject().GetComponent<engine::Image>()->IsEnabled());
}

TEST_F(Selection, CancelWithTwoSelectedDeselectsEachWithItsOwnFeedback) {
    ASSERT_TRUE(Tick("1001"));
    ASSERT_TRUE(Tick("1003"));
    StepSeconds(0.3f);
    // The two ticks left haptics of their own; clearing them after the wait leaves only those
    // caused by Cancel.
    engine::Haptics::ClearRecord();
    ASSERT_TRUE(Tap("BTN_Cancel"));
    // Two deselections, each with a haptic; Cancel adds none once the maps are empty.
    EXPECT_EQ(engine::Haptics::Recorded().size(), 2u);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_TRUE(DataCenter::SelectedLibraryItem.Empty());
    // Colour and scale are eased back over time, so they are compared only after this wait.
    StepSeconds(0.3f);
    for (const std::string& id : CardIds()) {
        LibraryItem* item = Item(id);
        EXPECT_EQ(item->background->GetColor(), item->color_normal) << id;
        EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1.0f) << id;
        EXPECT_FALSE(item->toggle->GetGameObject().IsActiveInHierarchy()) << id;
        EXPECT_TRUE(item->BTN_Detail->GetGameObject().IsActiveInHierarchy()) << id;
    }
    EXPECT_TRUE(Shown(lm().BTN_Select));
    EXPECT_TRUE(Shown(lm().BTN_Add));
    EXPECT_TRUE(Shown(lm().BTN_Setting));
    EXPECT_FALSE(Shown(lm().BTN_Play));
}

TEST_F(Selection, PlayTakesExactlyTheChosenDesignsAndTheReturnForgetsThem) {
    ASSERT_TRUE(Tick("1004"));
    ASSERT_TRUE(Tick("1002"));
    ASSERT_TRUE(Tap("BTN_Play"));
    Step(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_EQ(GameManager::Instance->selectedUP.size(), 2u);
    // The picks were made against the order of the ids, 1004 before 1002, so this shows that the
    // run keeps the picking order instead of sorting.
    EXPECT_EQ(GameManager::Instance->selectedUP[0].id, "1004");
    EXPECT_EQ(GameManager::Instance->selectedUP[1].id, "1002");
    EXPECT_EQ(GameManager::Instance->startLGText, LanguageManager::GetTextByKey("simulation_start"));
    // The run starts with the environment panel's values.
    EXPECT_FLOAT_EQ(DataCenter::Env_Oxygen_Percent, LibraryEnvironmentStart::oxygen);
    EXPECT_FLOAT_EQ(DataCenter::Env_Heat_Percent, LibraryEnvironmentStart::heat);
    EXPECT_EQ(DataCenter::Env_Light, LibraryEnvironmentStart::light);

    StepSeconds(1.0f);  // the dish's panels have slid into place
    ASSERT_TRUE(Tap("BTN_Library"));
    Step(3);
    ASSERT_NE(LibraryManager::Instance, nullptr);
    // The maps are static and do not vanish with the scene. If the return left them filled, the
    // next selection would begin with two of its four places taken.
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(CardIds().size(), 8u);
    for (const std::string& id : CardIds())
        EXPECT_FALSE(Item(id)->toggle->GetGameObject().IsActiveInHierarchy()) << id;
}

}  // namespace
}  // namespace petri::testing
