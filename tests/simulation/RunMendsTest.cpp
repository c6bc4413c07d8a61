// Run controls as a player meets them: the Start button that returns after a run ended
// takes the tap, a run begun before the old run's restart came due keeps running, a unit
// that cannot be built costs only itself, and the tilt factor takes only finite numbers.

#include <cmath>

#include "DishPlayer.h"
#include "engine/core/Device.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/InputField.h"

namespace petri::testing {
namespace {

class RunMends : public DishPlayer {
protected:
    void LoadWith(const std::vector<UnitProperty>& designs) {
        Select(designs);
        Load();
        StepSeconds(0.3f);  // the panels have slid into place
    }
    int UnitsOf(const std::string& id) {
        int n = 0;
        for (MicroBehaviour* mb : Units())
            if (mb->unitProperty.id == id) ++n;
        return n;
    }
};

TEST_F(RunMends, AfterARunEndsTheStartButtonOnShowTakesTheTap) {
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Start);
    ASSERT_TRUE(DataCenter::gameStart);
    TapOn(gm().BTN_Stop);
    StepSeconds(2.5f);
    ASSERT_TRUE(DataCenter::gameEnd);
    EXPECT_TRUE(Shown(gm().BTN_Start));
    // Start, Pause and Play share a place: only the one on show may be there.
    EXPECT_FALSE(Shown(gm().BTN_Pause));
    EXPECT_FALSE(Shown(gm().BTN_Play));

    TapOn(gm().BTN_Start);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gameEnd);
    EXPECT_EQ(DataCenter::population, 50);
    EXPECT_TRUE(Shown(gm().BTN_Pause));
    EXPECT_FALSE(Shown(gm().BTN_Start));
}

TEST_F(RunMends, ARunBegunBeforeTheOldRestartCameDueKeepsRunning) {
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Start);
    TapOn(gm().BTN_Stop);
    StepSeconds(0.5f);
    ASSERT_FALSE(DataCenter::gameStart);  // the emptied run has ended
    // Within the two seconds the player starts again (Space is the way while no Start
    // button shows).
    PressKey(engine::Key::Space);
    ASSERT_TRUE(DataCenter::gameStart);
    StepSeconds(3.0f);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gameEnd);
    EXPECT_GT(gm().currentTime, 2.9f);
    EXPECT_EQ(Units().size(), 50u);  // the first batch only
    // Pause still answers.
    TapOn(gm().BTN_Pause);
    EXPECT_TRUE(DataCenter::gamePause);
    EXPECT_EQ(Units().size(), 50u);
}

TEST_F(RunMends, AUnitThatCannotBeBuiltIsSkippedAndTheOtherDesignsStillCome) {
    UnitProperty bodiless = CalmDesign("11");
    bodiless.type = UnitType::Virus;
    DataCenter::unitModelInGame[UnitType::Virus].clear();
    LoadWith({bodiless, CalmDesign("12")});
    TapOn(gm().BTN_Start);
    EXPECT_EQ(UnitsOf("11"), 0);
    EXPECT_EQ(UnitsOf("12"), 25);
    EXPECT_EQ(DataCenter::population, 25);
    EXPECT_TRUE(engine::Log::Contains("could not be built"));
}

struct GravityCase {
    const char* text;
    float expected;  // the factor after Set, starting from 2
    friend void PrintTo(const GravityCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class TiltFactor : public RunMends, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(TiltFactor, OnlyAFiniteNumberChangesIt) {
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Setting);
    StepSeconds(0.3f);
    auto type = [&](const std::string& text) {
        TapOn(gm().gravityInput);
        input->Type(std::string(gm().gravityInput->GetText().size(), '\b') + text);
        Step(2);
        TapOn(gm().btn_setGravity);
    };
    type("2");
    ASSERT_FLOAT_EQ(gm().GravityScale, 2.0f);
    type(GetParam().text);
    EXPECT_FLOAT_EQ(gm().GravityScale, GetParam().expected);
    engine::Log::Clear();
    Step(30);
    // The physics layer is never handed a gravity it must refuse.
    EXPECT_TRUE(std::isfinite(engine::Physics::GetGravity().x));
    EXPECT_TRUE(std::isfinite(engine::Physics::GetGravity().z));
}

INSTANTIATE_TEST_SUITE_P(Texts, TiltFactor,
                         ::testing::Values(GravityCase{"nan", 2.0f}, GravityCase{"inf", 2.0f},
                                           GravityCase{"-inf", 2.0f}, GravityCase{"NaN", 2.0f},
                                           GravityCase{"1e40", 2.0f}, GravityCase{"abc", 2.0f},
                                           GravityCase{"0.5", 0.5f}, GravityCase{"-3", -3.0f}),
                         [](const ::testing::TestParamInfo<GravityCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.text))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace petri::testing
