// The family tree of a chosen design, reached from the dish's controls as a player reaches
// it: tap "tree" where it is drawn, switch designs by their tabs, tap a branch to open its
// youngest living unit's line of descent.

#include "DishPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "simulation/DishControls.h"
#include "simulation/LineageTreeView.h"
#include "simulation/LineageView.h"
#include "simulation/UIManager.h"

namespace petri::testing {
namespace {

class LineageTreeViewTest : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        UnitProperty quick = CalmDesign("21");
        quick.name = "Coccus";
        quick.maturityAge = 5.0f;
        quick.mutationRate = 30.0f;
        UnitProperty other = CalmDesign("22");
        other.name = "Bacillus";
        other.maturityAge = 6.0f;
        other.smellType = UnitSignal::Eta;
        Select({quick, other});
        Load(80);
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        StepSeconds(25.0f);
        TapOn(gm().BTN_Pause);
    }
    LineageTreeView& Tree() {
        for (GameObject* go : engine.CurrentScene().Objects())
            if (auto* view = go->GetComponent<LineageTreeView>()) return *view;
        throw std::runtime_error("no family tree in the scene");
    }
    bool TreeShown() { return Tree().GetGameObject().IsActiveInHierarchy(); }
    // The living units of a design in the dish, by their lineage ids.
    std::map<LineageId, MicroBehaviour*> LivingOf(const std::string& design) {
        std::map<LineageId, MicroBehaviour*> out;
        for (MicroBehaviour* mb : Units()) {
            const LineageNode* node = gm().lineage.Find(mb->lineageId);
            if (node && node->Alive() && node->designName == design) out[mb->lineageId] = mb;
        }
        return out;
    }
    // The rows as drawn agree with the dish: the top-level rows hold every living unit of
    // the design, and each branch's tip is one of them.
    void ExpectTreeOf(const std::string& design) {
        const auto living = LivingOf(design);
        ASSERT_FALSE(living.empty());
        std::int64_t top = 0;
        const auto& branches = Tree().Branches();
        ASSERT_FALSE(branches.empty());
        for (std::size_t i = 0; i < branches.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const LineageBranch& b = branches[i];
            if (b.depth == 0) top += b.living;
            EXPECT_TRUE(Tree().Rows()[i].button->GetGameObject().IsActiveInHierarchy());
            if (b.hidden > 0) continue;
            EXPECT_TRUE(living.contains(b.tip)) << "tip " << b.tip << " is not a living " << design;
            EXPECT_GE(b.toGeneration, b.fromGeneration);
        }
        EXPECT_EQ(top, static_cast<std::int64_t>(living.size()));
        EXPECT_NE(Tree().summaryText->GetText().find(std::to_string(living.size()) + " living"),
                  std::string::npos);
    }
};

TEST_F(LineageTreeViewTest, TheTreeButtonOpensTheFirstDesignsTreeWithATabPerChosenDesign) {
    engine::Handle<engine::Button> open = Tree().btn_open;
    ASSERT_TRUE(open);
    EXPECT_EQ(open->GetGameObject().GetName(), "BTN_Tree");
    // Drawn clear of the controls beside it.
    const auto rect = [](const auto& control) {
        return static_cast<engine::RectTransform&>(control->GetTransform()).ScreenRect();
    };
    const auto apart = [](engine::UiRect a, engine::UiRect b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
               b.y + b.height <= a.y;
    };
    for (const auto& other : {gm().BTN_Stop, gm().BTN_Library, gm().BTN_Setting, gm().BTN_Pause})
        EXPECT_TRUE(apart(rect(open), rect(other))) << other->GetGameObject().GetName();
    const auto& controls = *gm().GetGameObject().GetComponent<DishControls>();
    EXPECT_TRUE(apart(rect(open), rect(controls.BTN_Speed)));
    EXPECT_TRUE(apart(rect(open), rect(controls.BTN_Graph)));
    TapOn(open);
    ASSERT_TRUE(TreeShown());
    EXPECT_EQ(Tree().ShownDesign(), 0);
    const auto& tabs = Tree().tabs;
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_TRUE(tabs[0]->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(tabs[1]->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(tabs[2]->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(tabs[3]->GetGameObject().IsActiveInHierarchy());
    const auto caption = [&](int i) {
        return tabs[i]->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(caption(0), "Coccus");
    EXPECT_EQ(caption(1), "Bacillus");
    ExpectTreeOf("Coccus");
    // A line that forked: some branch stands under another.
    bool nested = false;
    for (const LineageBranch& b : Tree().Branches()) nested = nested || b.depth > 0;
    EXPECT_TRUE(nested) << "25 s of quick splitting leaves no forked line";

    TapOn(tabs[1]);
    EXPECT_EQ(Tree().ShownDesign(), 1);
    ExpectTreeOf("Bacillus");
    // The tree button again, or X, closes it.
    TapOn(open);
    EXPECT_FALSE(TreeShown());
    TapOn(open);
    TapOn(Tree().btn_close);
    EXPECT_FALSE(TreeShown());
    // Escape closes it as it closes the dish's other panels, one panel a press.
    TapOn(open);
    ASSERT_TRUE(TreeShown());
    TapOn(controls.BTN_Graph);
    ASSERT_TRUE(controls.GraphOpen());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(TreeShown());
    EXPECT_TRUE(controls.GraphOpen()) << "one press closed two panels";
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(controls.GraphOpen());
}

TEST_F(LineageTreeViewTest, TappingABranchOpensItsYoungestUnitsLineInThePanelsPlace) {
    TapOn(Tree().btn_open);
    ASSERT_TRUE(TreeShown());
    // The deepest branch drawn.
    std::size_t pick = 0;
    const auto& branches = Tree().Branches();
    for (std::size_t i = 0; i < branches.size(); ++i)
        if (branches[i].hidden == 0 && branches[i].depth > branches[pick].depth) pick = i;
    const LineageId tip = branches[pick].tip;
    TapOn(Tree().Rows()[pick].button);
    EXPECT_FALSE(TreeShown());
    LineageView& line = *UIManager::Instance->lineageView.Get();
    ASSERT_TRUE(line.GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(line.Subject(), tip);
    EXPECT_EQ(line.Steps().front().node.generation, gm().lineage.Find(tip)->generation);
    // Back to the dish; picking works as before.
    TapOn(line.btn_close);
    EXPECT_TRUE(gm().showInfoPanel);
    auto unit = TappableUnit();
    ASSERT_TRUE(unit);
    TapAt(unit->second);
    EXPECT_TRUE(UIManager::Instance->infoPanelInstance->IsActiveInHierarchy());
}

}  // namespace
}  // namespace petri::testing
