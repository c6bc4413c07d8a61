// Stop as a player presses it in a busy dish: whatever is being born, landing or carried
// in the frame of the tap, the dish is empty afterwards and the run ends by itself.

#include "DishPlayer.h"

namespace petri::testing {
namespace {

struct StopCase {
    const char* name;
    Reproduction split;
    float stopAfterSeconds;  // of running, before the tap on Stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// A design that breeds at once: every unit is mature within a second or two of the start
// and is sure to pass the birth draw, so births (or spore releases) fall in most frames.
UnitProperty EagerDesign(const std::string& id, Reproduction split) {
    UnitProperty up = CalmDesign(id);
    up.splitType = split;
    up.maturityAge = 1.0f;
    up.initialEnergy = up.energy = DataCenter::maxEnergy;
    up.moveType = UnitMoveType::Biology;
    up.maxSpeed = 6.0f;
    return up;
}

class StopClears : public DishPlayer, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopClears, TheDishIsEmptyAfterTheTapAndTheRunEnds) {
    const StopCase& c = GetParam();
    Select({EagerDesign("31", c.split), EagerDesign("32", c.split)});
    Load(400);
    StepSeconds(0.3f);  // the panels have slid into place
    TapOn(gm().BTN_Start);
    ASSERT_TRUE(DataCenter::gameStart);
    StepSeconds(c.stopAfterSeconds);
    ASSERT_FALSE(Units().empty()) << "the dish should be busy when Stop is pressed";
    TapOn(gm().BTN_Stop);
    EXPECT_TRUE(Units().empty()) << Units().size() << " units outlived Stop";
    EXPECT_TRUE(Spores().empty()) << Spores().size() << " spores outlived Stop";
    EXPECT_EQ(gm().ground->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(DataCenter::sporeCount, 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_FALSE(DataCenter::gameStart);
    EXPECT_TRUE(Units().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BusyDishes, StopClears,
    ::testing::Values(StopCase{"FissionEarly", Reproduction::BinaryFission, 0.6f},
                      StopCase{"FissionMidway", Reproduction::BinaryFission, 1.0f},
                      StopCase{"FissionLate", Reproduction::BinaryFission, 1.4f},
                      StopCase{"BuddingMidway", Reproduction::Stanieria, 1.0f},
                      StopCase{"SporesMidway", Reproduction::Meiosis, 1.5f},
                      StopCase{"SporesLate", Reproduction::Meiosis, 2.5f},
                      StopCase{"MatingMidway", Reproduction::Recombination, 1.2f}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
