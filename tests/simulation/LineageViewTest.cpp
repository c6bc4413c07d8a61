// The line of descent of a picked unit, reached as a player reaches it: pick a unit in the
// paused dish, tap "Lineage" in its info panel, tap a generation's row where it is drawn
// to read that generation's record in the panel's rows, and close to go back to the dish.

#include <cstdio>

#include "DishPlayer.h"
#include "designer/DesignClock.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "simulation/LineageView.h"
#include "simulation/UIManager.h"
#include "simulation/UnitInfoPanel.h"

namespace petri::testing {
namespace {

std::string Fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

std::string ValueOf(const engine::Handle<GameObject>& row) {
    engine::Transform* value = row->GetTransform().GetChild(1);
    return value->GetGameObject().GetComponent<engine::Text>()->GetText();
}

bool Drawn(const engine::Handle<engine::Button>& b) {
    return b && b->GetGameObject().IsActiveInHierarchy();
}

// Where a row's middle shows, and whether it shows inside the scrolled column.
engine::UiRect RectOf(const engine::Button& b) {
    return static_cast<const engine::RectTransform&>(b.GetTransform()).ScreenRect();
}

class LineageViewTest : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        // A quick splitter: units mature in a few seconds, so the lines grow deep.
        UnitProperty design = CalmDesign("21");
        design.name = "Coccus";
        design.maturityAge = 5.0f;
        design.mutationRate = 30.0f;
        Select({design});
        Load(60);
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        // Run until a unit three generations down is alive.
        for (int s = 0; s < 120 && !Deepest(3); ++s) StepSeconds(1.0f);
        TapOn(gm().BTN_Pause);
    }
    MicroBehaviour* Deepest(int generation) {
        MicroBehaviour* best = nullptr;
        int depth = generation - 1;
        for (MicroBehaviour* mb : Units()) {
            const LineageNode* node = gm().lineage.Find(mb->lineageId);
            if (node && node->generation > depth && TappableUnitWhere([mb](const MicroBehaviour& m) {
                    return &m == mb;
                })) {
                best = mb;
                depth = node->generation;
            }
        }
        return best;
    }
    UnitInfoPanel* Panel() {
        GameObject* go = UIManager::Instance->infoPanelInstance.Get();
        return go ? go->GetComponent<UnitInfoPanel>() : nullptr;
    }
    LineageView& View() { return *UIManager::Instance->lineageView.Get(); }
    bool ViewShown() { return View().GetGameObject().IsActiveInHierarchy(); }
    // Picks the deepest unit a tap reaches and opens its line.
    MicroBehaviour* PickAndOpen() {
        MicroBehaviour* mb = Deepest(1);
        if (!mb) return nullptr;
        auto at = TappableUnitWhere([mb](const MicroBehaviour& m) { return &m == mb; });
        TapAt(at->second);
        if (!Panel()) return nullptr;
        TapOn(Panel()->btn_lineage);
        return mb;
    }
};

TEST_F(LineageViewTest, LineageOpensThePickedUnitsPathInPlaceOfThePanelNewestFirst) {
    MicroBehaviour* mb = PickAndOpen();
    ASSERT_NE(mb, nullptr) << "no unit of a later generation to pick";
    const LineageNode* own = gm().lineage.Find(mb->lineageId);
    ASSERT_GE(own->generation, 3);
    ASSERT_TRUE(ViewShown());
    EXPECT_FALSE(Panel()->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(gm().showInfoPanel) << "no second pick while the line is open";

    const auto& steps = View().Steps();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front().node.id, own->id);
    EXPECT_EQ(steps.back().node.generation, 0);
    EXPECT_EQ(steps.back().node.parent, 0u);
    const auto& rows = View().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ASSERT_EQ(Drawn(rows[i].button), i < steps.size());
        if (i >= steps.size()) continue;
        const LineageNode& node = steps[i].node;
        EXPECT_EQ(rows[i].generation->GetText(), "g" + std::to_string(node.generation));
        EXPECT_EQ(rows[i].dot->GetColor(), DataCenter::unitSignalColor.at(node.atBirth.smellType));
        // Older generations further down.
        if (i > 0) {
            EXPECT_LT(RectOf(*rows[i].button).y, RectOf(*rows[i - 1].button).y);
        }
    }
    EXPECT_EQ(rows[steps.size() - 1].changes->GetText(), "Placed at the start");
    EXPECT_NE(View().subjectText->GetText().find("generation " + std::to_string(own->generation)),
              std::string::npos);
}

TEST_F(LineageViewTest, TappingAGenerationShowsItsRecordAtBirthInThePanelsRows) {
    MicroBehaviour* mb = PickAndOpen();
    ASSERT_NE(mb, nullptr);
    const LineageId subject = mb->lineageId;
    // The placed ancestor's row, scrolled into sight by dragging the column up if need be.
    const std::size_t last = View().Steps().size() - 1;
    const LineageNode ancestor = View().Steps()[last].node;
    engine::ScrollRect& scroll = *View().scroll.Get();
    const engine::UiRect column = static_cast<engine::RectTransform&>(scroll.GetTransform()).ScreenRect();
    for (int i = 0; i < 20 && !column.Contains(RectOf(*View().Rows()[last].button).Center()); ++i) {
        input->Drag(column.Center() - engine::Vec2(0.0f, column.height * 0.3f),
                    column.Center() + engine::Vec2(0.0f, column.height * 0.3f), 10);
        Step(40);
    }
    TapOn(View().Rows()[last].button);

    UnitInfoPanel* panel = Panel();
    ASSERT_TRUE(panel->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(ViewShown());
    EXPECT_EQ(ValueOf(panel->itemUnitSize), Fixed2(ancestor.atBirth.size));
    EXPECT_EQ(ValueOf(panel->itemAttackPoint), Fixed2(ancestor.atBirth.attackPoint));
    EXPECT_EQ(ValueOf(panel->itemMaturityAge), Fixed2(ancestor.atBirth.maturityAge));
    EXPECT_EQ(ValueOf(panel->itemHealthPoint),
              UnitInfoPanel::GeneralNumber(ancestor.atBirth.healthPoint));
    EXPECT_EQ(panel->generationValue->GetText(), "0");
    EXPECT_EQ(panel->descendantsValue->GetText(), std::to_string(ancestor.descendants));
    EXPECT_FALSE(Drawn(panel->btn_follow)) << "an ancestor's record has nothing to follow";
    const auto modelShown = [&] {
        for (const auto& part : panel->modelView)
            if (!part->IsActiveInHierarchy()) return false;
        return !panel->modelView.empty();
    };
    EXPECT_FALSE(modelShown()) << "the picked unit's body is not the ancestor's";

    // "Lineage" goes back to the picked unit's line, not the ancestor's.
    TapOn(panel->btn_lineage);
    ASSERT_TRUE(ViewShown());
    EXPECT_EQ(View().Subject(), subject);
    // The top row is the picked unit itself: shown live, as when it was picked.
    TapOn(View().Rows()[0].button);
    EXPECT_EQ(ValueOf(panel->itemHealthPoint),
              UnitInfoPanel::GeneralNumber(mb->GetUnitProperty().healthPoint));
    EXPECT_EQ(ValueOf(panel->itemUnitSize), Fixed2(mb->GetUnitProperty().size));
    EXPECT_TRUE(Drawn(panel->btn_follow));
    EXPECT_TRUE(modelShown());
}

TEST_F(LineageViewTest, ClosingTheLineGoesBackToTheDishAndTheNextTapPicks) {
    MicroBehaviour* mb = PickAndOpen();
    ASSERT_NE(mb, nullptr);
    TapOn(View().btn_close);
    EXPECT_FALSE(ViewShown());
    EXPECT_FALSE(Panel()->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(gm().showInfoPanel);
    EXPECT_FALSE(gm().CameraInfoModel->IsActiveSelf());
    // Escape closes it too.
    ASSERT_NE(PickAndOpen(), nullptr);
    ASSERT_TRUE(ViewShown());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(ViewShown());
    EXPECT_TRUE(gm().showInfoPanel);
    auto again = TappableUnit();
    ASSERT_TRUE(again);
    TapAt(again->second);
    EXPECT_TRUE(Panel()->GetGameObject().IsActiveInHierarchy());
}

TEST_F(LineageViewTest, KeepingAnAncestorStoresItsRecordUnderItsGeneration) {
    // A library to keep into, and design ids from a stand-in clock.
    const std::string indexPath = UnitDataManager::IndexPath(dataDir.string());
    XmlService::CreateXML(indexPath);
    auto reads = std::make_shared<int>(0);
    DesignClock::Set([reads] { return ClockReading{2026, 5, 4, 3, 2, 1, 100 + (*reads)++ / 7}; });
    MicroBehaviour* mb = PickAndOpen();
    ASSERT_NE(mb, nullptr);
    const std::size_t last = View().Steps().size() - 1;
    // The step above the placed unit: a later generation that is not the picked unit.
    ASSERT_GE(last, 1u);
    const std::size_t pick = last >= 2 ? last - 1 : 0;
    const LineageNode node = View().Steps()[pick].node;
    engine::ScrollRect& scroll = *View().scroll.Get();
    const engine::UiRect column = static_cast<engine::RectTransform&>(scroll.GetTransform()).ScreenRect();
    for (int i = 0; i < 20 && !column.Contains(RectOf(*View().Rows()[pick].button).Center()); ++i) {
        input->Drag(column.Center() - engine::Vec2(0.0f, column.height * 0.3f),
                    column.Center() + engine::Vec2(0.0f, column.height * 0.3f), 10);
        Step(40);
    }
    TapOn(View().Rows()[pick].button);
    TapOn(Panel()->btn_keep);
    DesignClock::Set({});
    EXPECT_EQ(Panel()->keepMessage->GetText(),
              "Kept as coccus-g" + std::to_string(node.generation));
    // What that generation was born with, not the picked unit's traits.
    const std::vector<std::string> index = XmlService::ReadNodeName(indexPath);
    ASSERT_EQ(index.size(), 1u);
    const UnitProperty kept =
        UnitDataManager::LoadUnitData(dataDir.string() + "/" + index[0] + ".json");
    EXPECT_EQ(kept.size, node.atBirth.size);
    EXPECT_EQ(kept.attackPoint, node.atBirth.attackPoint);
    EXPECT_EQ(kept.initialHealthPoint, node.atBirth.initialHealthPoint);
}

}  // namespace
}  // namespace petri::testing
