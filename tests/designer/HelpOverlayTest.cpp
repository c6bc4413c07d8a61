// Holding a row opens its help text over the panel; the back button closes it.

#include "DesignerFixture.h"
#include "designer/ItemDetail.h"
#include "designer/ScrollController.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

// Checks the help overlay from the finger's side: a stored design is opened, a press lands on the
// attack row's title, frames are stepped, and the overlay, its fade and the list's scrolling are
// read back from the panel. The accessors look the shade and the text up under DetailPanel at each
// call, so the fixture keeps no state of its own. The last two tests need no finger: one asks for
// a help key directly, the other checks the rows' keys and the panel's labels against five
// languages.
class HelpOverlay : public DesignerTest {
protected:
    engine::Image* Shade() {
        return panel().DetailPanel->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Image>();
    }
    engine::Text* HelpText() { return panel().DetailPanel->GetComponentInChildren<engine::Text>(); }
    bool OverlayShown() { return panel().DetailPanel->IsActiveSelf(); }
    /// Where a finger holds the attack row: on its title, clear of its button.
    Vec2 AttackRowTitle() {
        const GameObject& row = panel().BTN_AttackType->GetTransform().Parent()->GetGameObject();
        Reveal(row);
        // The rectangle is read after Reveal, because bringing the row into view can move it; one
        // taken earlier could point the finger elsewhere.
        const engine::UiRect r = static_cast<engine::RectTransform&>(row.GetTransform()).ScreenRect();
        return {r.x + r.width * 0.15f, r.y + r.height * 0.5f};
    }
};

TEST_F(HelpOverlay, HoldingARowOpensItsHelpAndStopsTheList) {
    OpenStored(StoredDesign("51"));
    const Vec2 p = AttackRowTitle();
    input->Press(p);
    // One frame short of the hold time: 18 frames make 0.3 s, so 17 come to about 0.283 s.
    Step(17);
    EXPECT_FALSE(OverlayShown());
    Step();  // 0.3 s
    ASSERT_TRUE(OverlayShown());
    EXPECT_TRUE(Shown(panel().BTN_DetailBack));
    // The list stays locked until the back button is tapped, which the next test checks.
    EXPECT_FALSE(panel().propertyScroll->Vertical());
    EXPECT_EQ(HelpText()->GetText(), LanguageManager::GetTextByKey("help_attack"));
    EXPECT_FALSE(HelpText()->GetText().empty());
    // The overlay fades in over 0.2 s.
    EXPECT_LT(Shade()->GetColor().a, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(Shade()->GetColor().a, 1.0f, 1e-4f);
    input->Release(p);
    Step();
    // Holding on does not open it again; a new press may.
    EXPECT_TRUE(OverlayShown());
}

TEST_F(HelpOverlay, TheBackButtonHidesAtOnceAndTheOverlayBeforeItsFadeEnds) {
    OpenStored(StoredDesign("52"));
    const Vec2 p = AttackRowTitle();
    input->Press(p);
    // Two frames more than the 18 a hold needs, so the overlay is open before the finger lifts.
    Step(20);
    input->Release(p);
    Step();
    // Outlasts the 0.2 s fade-in, so the fade-out starts from a full shade.
    StepSeconds(0.3f);
    ASSERT_TRUE(OverlayShown());
    Tap(panel().BTN_DetailBack);
    EXPECT_FALSE(Shown(panel().BTN_DetailBack));
    EXPECT_TRUE(panel().propertyScroll->Vertical());
    EXPECT_TRUE(OverlayShown());
    StepSeconds(0.1f);
    EXPECT_FALSE(OverlayShown());
    // The fade had a quarter of its 0.4 s behind it.
    EXPECT_GT(Shade()->GetColor().a, 0.3f);
    // The shade goes on clearing although its panel is already inactive; 0.1 s and 0.4 s together
    // outlast the 0.4 s fade.
    StepSeconds(0.4f);
    EXPECT_NEAR(Shade()->GetColor().a, 0.0f, 1e-4f);
}

TEST_F(HelpOverlay, APressWhileTheListIsDraggedDoesNotCount) {
    OpenStored(StoredDesign("53"));
    const Vec2 p = AttackRowTitle();
    ItemDetail* detail =
        panel().BTN_AttackType->GetTransform().Parent()->GetGameObject().GetComponent<ItemDetail>();
    ASSERT_NE(detail, nullptr);
    // A finger that moves off straight away drags the list and leaves the row.
    int f = input->Press(p);
    // Each call is given the value the previous one returned, which strings the moves into one
    // gesture. The finger travels 6 at a time, 20 times, to the offset of 120 where it is
    // released.
    for (int i = 1; i <= 20; ++i) f = input->Move(p + Vec2(0.0f, 6.0f * static_cast<float>(i)), f);
    input->Release(p + Vec2(0.0f, 120.0f), f + 10);
    Play();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(detail->isPress);
    EXPECT_FALSE(panel().propertyScroll->GetGameObject().GetComponent<ScrollController>()->GetScrollState());
}

TEST_F(HelpOverlay, AKeyTheLanguageLacksLeavesThePreviousText) {
    OpenStored(StoredDesign("54"));
    HelpText()->SetText("earlier help");
    panel().ShowItemDetail("no_such_help_key");
    EXPECT_EQ(HelpText()->GetText(), "earlier help");
    // The key is replaced even though the text is not, so the label's key and its wording can
    // differ after a failed lookup.
    EXPECT_EQ(HelpText()->GetGameObject().GetComponent<LGKey>()->GetLgKey(), "no_such_help_key");
}

TEST_F(HelpOverlay, EveryRowThatExplainsItselfHasAHelpTextInEveryLanguage) {
    std::vector<ItemDetail*> rows = parts.creatingPanel->GetComponentsInChildren<ItemDetail>();
    // Without a lower bound the loops below would pass on an empty list.
    ASSERT_GE(rows.size(), 20u);
    for (LanguageType language : {LanguageType::ChineseSimplified, LanguageType::ChineseTraditional,
                                  LanguageType::Korean, LanguageType::Japanese,
                                  LanguageType::English}) {
        // The language is chosen before the load, which takes no argument to say which one is
        // meant.
        DataCenter::mLanguage = language;
        LanguageManager::LoadLanguages();
        for (ItemDetail* row : rows) {
            EXPECT_TRUE(LanguageManager::CheckLanguageKey(row->LGKey))
                << row->LGKey << " in " << EnumName(language);
            EXPECT_TRUE(row->scroll) << row->LGKey;
        }
        for (const auto& label : panel().LanguageText) {
            const std::string& key = label->GetGameObject().GetComponent<LGKey>()->GetLgKey();
            EXPECT_TRUE(LanguageManager::CheckLanguageKey(key)) << key << " in " << EnumName(language);
        }
    }
}

}  // namespace
}  // namespace petri::testing
