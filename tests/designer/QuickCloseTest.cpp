// Closing the designer or the settings panel while it is still sliding or fading in: the
// library must end up usable, whatever the timing (a late end of the opening must not undo
// the close that came after it).

#include "DesignerFixture.h"
#include "library/MicroSetting.h"

namespace petri::testing {
namespace {

class QuickClose : public DesignerTest {
protected:
    /// Frames between the click that opens and the press that closes: within the first
    /// frame of the 0.2 s tween, a little later, and after the whole tween.
    static constexpr int kGaps[] = {1, 3, 14};

    void SetUp() override {
        DesignerTest::SetUp();
        for (const char* id : {"51", "52"}) {
            UnitDataManager::CreateUnitData(UnitFile(id), StoredDesign(id));
            UnitDataManager::RegistUnitInXml(indexPath, std::string("unit_") + id, id);
        }
        lm().LoadUnit();
        Step();
    }

    /// Taps `b` where it is drawn now, near its right edge so that a panel sliding right
    /// still has the button under the finger when it lifts a frame later.
    void PressAndLiftOn(const engine::Button& b) {
        auto shown = engine::EventSystem::ShownRect(static_cast<engine::RectTransform&>(b.GetTransform()));
        ASSERT_TRUE(shown.has_value()) << b.GetGameObject().GetName() << " is not shown";
        input->Tap({shown->x + shown->width - 4.0f, shown->y + shown->height * 0.5f});
        Play();
    }
    void ClickOpen(const engine::Button& b) {
        auto shown = engine::EventSystem::ShownRect(static_cast<engine::RectTransform&>(b.GetTransform()));
        ASSERT_TRUE(shown.has_value());
        input->Tap(shown->Center());
        Step(2);  // down, then up: the click happens in the second frame
    }
    /// The library answers: a card's detail button opens that design.
    void ExpectCardsOpen(const std::string& id) {
        EXPECT_TRUE(lm().canvas_lib_render->IsEnabled());
        LibraryItem* item = lm().FindItem(id);
        ASSERT_NE(item, nullptr);
        TapShown(item->BTN_Detail->GetGameObject());
        StepSeconds(0.3f);
        EXPECT_EQ(panel().unitProperty.id, std::optional<std::string>(id));
        EXPECT_NEAR(parts.creatingPanel->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
    }
};

TEST_F(QuickClose, TheDesignerClosedDuringItsSlideLeavesTheCardsAnswering) {
    for (int gap : kGaps) {
        SCOPED_TRACE(gap);
        ClickOpen(*lm().FindItem("51")->BTN_Detail);
        Step(gap - 1);
        ASSERT_TRUE(Shown(panel().BTN_Done));
        PressAndLiftOn(*panel().BTN_Done);
        StepSeconds(0.5f);
        ASSERT_LT(parts.creatingPanel->GetTransform().LocalPosition().x, -1.0f) << "the close did not happen";
        ExpectCardsOpen("52");
        Tap(panel().BTN_Done);
        StepSeconds(0.5f);
    }
}

TEST_F(QuickClose, TheSettingsClosedDuringTheirFadeLeaveTheCardsAnswering) {
    MicroSetting& settings = *lm().microSetting;
    for (int gap : kGaps) {
        SCOPED_TRACE(gap);
        ClickOpen(*lm().BTN_Setting);
        Step(gap - 1);
        PressAndLiftOn(*settings.BTN_Close);
        StepSeconds(0.5f);
        EXPECT_FALSE(settings.settingPanel->IsActiveSelf());
        ExpectCardsOpen("52");
        Tap(panel().BTN_Done);
        StepSeconds(0.5f);
    }
}

}  // namespace
}  // namespace petri::testing
