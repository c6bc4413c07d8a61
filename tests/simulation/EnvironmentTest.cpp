// The environment's pools, gauges and light switch, its random destinations, and the
// population row's share bar.

#include "CaseName.h"
#include "MainSceneFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "simulation/UnitStateInfo.h"

namespace petri::testing {
namespace {

using Environment = MainSceneTest;

TEST_F(Environment, StartsFromTheLibrarysLevels) {
    // The levels go in before Load, because the environment takes them up as the scene comes up.
    // They are fractions of each pool's maximum, and the gauges show the same fractions.
    DataCenter::Env_Oxygen_Percent = 0.3f;
    DataCenter::Env_Heat_Percent = 0.6f;
    DataCenter::Env_Light = true;
    Load();
    MicroEnv& env = *MicroEnv::Instance;
    EXPECT_FLOAT_EQ(env.CurrentOxygenPoint, 0.3f * env.maxOxygenPoint);
    EXPECT_FLOAT_EQ(env.CurrentHeatPoint, 0.6f * env.maxHeatPoint);
    EXPECT_FLOAT_EQ(env.oxygenPercent->FillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(env.heatPercent->FillAmount(), 0.6f);
    EXPECT_TRUE(env.lightToggle->IsOn());
    EXPECT_TRUE(env.lightCondition);
}

// Nothing is written to DataCenter here, so the case relies on starting with zero levels and the
// light off; values left over from another test would fail it.
TEST_F(Environment, ALibraryThatSetNothingGivesEmptyPoolsAndTheLightOff) {
    Load();
    MicroEnv& env = *MicroEnv::Instance;
    EXPECT_EQ(env.CurrentOxygenPoint, 0.0f);
    EXPECT_EQ(env.CurrentHeatPoint, 0.0f);
    EXPECT_EQ(env.oxygenPercent->FillAmount(), 0.0f);
    EXPECT_FALSE(env.lightToggle->IsOn());
    EXPECT_FALSE(env.lightCondition);
}

// The dish holds 200 oxygen points at most.
TEST_F(Environment, OxygenAtThirtyPercentOfTwoHundredIsSixty) {
    DataCenter::Env_Oxygen_Percent = 0.3f;
    // A failed load ends the test here, before MicroEnv::Instance is dereferenced below.
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    Step();
    EXPECT_FLOAT_EQ(MicroEnv::Instance->maxOxygenPoint, 200.0f);
    EXPECT_FLOAT_EQ(MicroEnv::Instance->CurrentOxygenPoint, 60.0f);
}

TEST_F(Environment, StopFillsBothPoolsWhateverTheLevels) {
    // A low starting level makes the full oxygen pool after the stop distinguishable from the one
    // the run began with.
    DataCenter::Env_Oxygen_Percent = 0.2f;
    Select({CalmDesign("11")});
    Load();
    StartRun();
    gm().Event_Click_Stop();
    MicroEnv& env = *MicroEnv::Instance;
    EXPECT_EQ(env.CurrentOxygenPoint, env.maxOxygenPoint);
    EXPECT_EQ(env.CurrentHeatPoint, env.maxHeatPoint);
    EXPECT_EQ(env.oxygenPercent->FillAmount(), 1.0f);
    EXPECT_EQ(env.heatPercent->FillAmount(), 1.0f);
}

TEST_F(Environment, TheLightSwitchChangesOnlyItsMirror) {
    Load();
    MicroEnv& env = *MicroEnv::Instance;
    const float oxygen = env.CurrentOxygenPoint;
    env.lightToggle->SetIsOn(true);
    EXPECT_TRUE(env.lightCondition);
    // These two flags must read the same with the switch on as they would without it: the toggle
    // writes lightCondition and neither of them.
    EXPECT_FALSE(DataCenter::getLight);
    EXPECT_TRUE(DataCenter::SunOn);
    env.lightToggle->SetIsOn(false);
    EXPECT_FALSE(env.lightCondition);
    // No step runs between the two readings, so exact equality holds unless the toggle itself
    // touches the pool.
    EXPECT_EQ(env.CurrentOxygenPoint, oxygen);
}

// Holds pointers to members rather than values, because the cases are built before any scene
// exists; the test binds them to the live MicroEnv after Load.
struct RangeCase {
    const char* name;
    Vec3 (MicroEnv::*get)() const;
    engine::Handle<engine::Transform> MicroEnv::*target;
    float MicroEnv::*range;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangePositions : public MainSceneTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangePositions, StayInTheBoxAroundTheTargetAndVary) {
    Load();
    MicroEnv& env = *MicroEnv::Instance;
    engine::Transform* target = (env.*GetParam().target).Get();
    ASSERT_NE(target, nullptr);
    // Moving the target off the origin exposes a getter that ignores the target's position.
    target->SetLocalPosition(Vec3(3.0f, -2.0f, 0.0f));
    const float range = env.*GetParam().range;
    // The bounds start inverted, so the first sample replaces both on every axis.
    Vec3 low(1e9f), high(-1e9f);
    for (int i = 0; i < 500; ++i) {
        const Vec3 d = (env.*GetParam().get)() - target->LocalPosition();
        for (int axis = 0; axis < 3; ++axis) {
            // The small tolerance absorbs the rounding from adding the target's position and
            // subtracting it again.
            EXPECT_LE(std::fabs(d[axis]), range + 1e-5f);
            low[axis] = std::min(low[axis], d[axis]);
            high[axis] = std::max(high[axis], d[axis]);
        }
    }
    // Offsets can span up to twice the range, from -range to +range. Asking for more than half of
    // that rejects a constant or one-sided result, while 500 samples leave plenty of room for
    // chance. A range of zero fails too, on each axis.
    for (int axis = 0; axis < 3; ++axis) EXPECT_GT(high[axis] - low[axis], range);
}

// The Heat case is checked against WaterRange.
INSTANTIATE_TEST_SUITE_P(Targets, RangePositions,
                         ::testing::Values(RangeCase{"Light", &MicroEnv::GetLightRangePos,
                                                     &MicroEnv::targetLight, &MicroEnv::LightRange},
                                           RangeCase{"Heat", &MicroEnv::GetHeatRangePos,
                                                     &MicroEnv::targetHeat, &MicroEnv::WaterRange},
                                           RangeCase{"Chemistry", &MicroEnv::GetChemistryRangePos,
                                                     &MicroEnv::targetChemistry,
                                                     &MicroEnv::ChemistryRange}),
                         petri::testing::ByName{});

TEST_F(Environment, TheLitZoneTakesTheLightsRange) {
    Load();
    // The zone is found by position, so the name check below catches another child being placed
    // first.
    engine::Transform* zone = gm().targetLight->GetChild(0);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetGameObject().GetName(), "DarkSphere");
    EXPECT_EQ(zone->LocalScale(), Vec3(MicroEnv::Instance->LightRange));
}

// The first four fields are the input; width and alpha are the expected result.
struct ShareCase {
    int designs;
    int population;
    int cap;
    int unitCount;
    float width;
    float alpha;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.designs << " designs, population " << c.population << ", cap " << c.cap << ", "
        << c.unitCount << " units";
}

class RowShare : public MainSceneTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(RowShare, BarAndOpacity) {
    std::vector<UnitProperty> designs;
    // Each design gets its own id, counting up from 60.
    for (int i = 0; i < GetParam().designs; ++i)
        designs.push_back(CalmDesign(std::to_string(60 + i)));
    Select(designs);
    Load(GetParam().cap);
    // Set after Load so that loading cannot overwrite it, and with no step before SetUnitState, so
    // no recount of the dish comes between.
    DataCenter::population = GetParam().population;
    auto* row = gm().StateList[0]->GetComponent<UnitStateInfo>();
    row->SetUnitState("x", 3, GetParam().unitCount);
    EXPECT_NEAR(row->bar->Size().x, GetParam().width, 1e-3f);
    EXPECT_NEAR(row->bar->Size().y, 7.0f, 1e-5f);
    EXPECT_FLOAT_EQ(row->canvas->Alpha(), GetParam().alpha);
    EXPECT_EQ(row->count_unit->GetText(), std::to_string(GetParam().unitCount));
    EXPECT_EQ(row->count_mutation->GetText(), "3");
}

// The widths fit a full bar of 500. A lone design is measured against the cap: 30 / 120 * 500 =
// 125. With two designs the share is of the population: 30 / 40 * 500 = 375. No units gives an
// empty bar and an opacity of 0.2. A population of zero also empties the bar, yet the row stays
// opaque because it has 5 units.
INSTANTIATE_TEST_SUITE_P(Cases, RowShare,
                         ::testing::Values(ShareCase{1, 30, 120, 30, 125.0f, 1.0f},
                                           ShareCase{2, 40, 120, 30, 375.0f, 1.0f},
                                           ShareCase{2, 40, 120, 0, 0.0f, 0.2f},
                                           ShareCase{1, 0, 120, 5, 0.0f, 1.0f}),
                         [](const auto& info) {
                             // Test names must be unique within the suite, and the second and
                             // third cases differ only in their unit count, so that number has to
                             // be part of the name.
                             const auto& p = info.param;
                             return "designs_" + std::to_string(p.designs) + "_population_" +
                                    std::to_string(p.population) + "_cap_" + std::to_string(p.cap) +
                                    "_units_" + std::to_string(p.unitCount);
                         });

}  // namespace
}  // namespace petri::testing
