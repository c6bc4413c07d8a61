// Spawning in the real scene: the first units of a run, offspring within the cap, spores
// beyond it, fused units, and the bursts with their sound.

#include <set>

#include "MainSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "simulation/UnitStateInfo.h"

namespace petri::testing {
namespace {

using Spawning = MainSceneTest;

// Counts the units really present under the dish. It is kept apart from DataCenter::population,
// which several tests set by hand to imitate a crowd.
int UnitCount(GameManager& gm) {
    return static_cast<int>(gm.ground->GetComponentsInChildren<MicroBehaviour>().size());
}

// Half the cap is 50, and 50 / 3 gives 16 units per design in whole numbers, so 48 in all; the
// remainder of 2 is dropped and not handed out.
TEST_F(Spawning, InitialUnitsFillHalfTheCapSpreadOverTheDesigns) {
    Select({CalmDesign("11"), CalmDesign("12"), CalmDesign("13")});
    Load(100);
    StartRun();
    EXPECT_EQ(DataCenter::population, 48);
    for (const char* id : {"11", "12", "13"}) EXPECT_EQ(DataCenter::TypeCount[id], 16) << id;
    for (MicroBehaviour* mb : Units()) {
        const UnitProperty& up = mb->unitProperty;
        // The spread around 90 is lopsided, from -10 to 9, and moves in whole steps, as a draw of
        // integers with an excluded upper end gives. Energy follows the same pattern from -5 to 4.
        const float dh = up.initialHealthPoint - 90.0f;
        EXPECT_GE(dh, -10.0f);
        EXPECT_LE(dh, 9.0f);
        EXPECT_FLOAT_EQ(dh, std::round(dh));
        const float de = up.initialEnergy - 90.0f;
        EXPECT_GE(de, -5.0f);
        EXPECT_LE(de, 4.0f);
        // The limits carry a little slack for float rounding beyond the real spread of 0.01 in
        // size and 1 in maturity age.
        EXPECT_NEAR(up.size, 0.4f, 0.0101f);
        EXPECT_NEAR(up.maturityAge, 20.0f, 1.0001f);
        EXPECT_LE(glm::length(mb->GetTransform().LocalPosition()), 7.0f + 1e-4f);
        ASSERT_NE(mb->GetUnitModel(), nullptr);
    }
    // The first units make no mutation draws.
    EXPECT_EQ(DataCenter::mutationCount, 0);
}

// Half of 7 is 3 in whole numbers, and 3 / 4 is 0, so no design gets a unit. The run then ends
// like any run with an empty dish, and the fourth row still shows a zero.
TEST_F(Spawning, ADesignGetsNoUnitWhenTheCapLeavesNone) {
    Select({CalmDesign("11"), CalmDesign("12"), CalmDesign("13"), CalmDesign("14")});
    Load(7);
    StartRun();
    EXPECT_EQ(DataCenter::population, 0);
    Step();
    EXPECT_TRUE(DataCenter::gameEnd);
    auto* row = gm().StateList[3]->GetComponent<UnitStateInfo>();
    EXPECT_EQ(row->count_unit->GetText(), "0");
}

// expectedUnits is what really appears, which can be fewer than the mode tries to make when the
// population is close to the cap of 100.
struct CapCase {
    Reproduction mode;
    int population;
    int expectedUnits;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << EnumName(c.mode) << " at population " << c.population;
}

class OffspringCap : public MainSceneTest, public ::testing::WithParamInterface<CapCase> {};

// No design is chosen and no run is started, so the dish is empty and the units found are the
// offspring alone. The population is set after Load, so that loading cannot disturb it.
TEST_P(OffspringCap, AttemptsStopAtTheCap) {
    Select({});
    Load(100);
    DataCenter::population = GetParam().population;
    gm().CreateUnit(GetParam().mode, CalmDesign("21"), Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(UnitCount(gm()), GetParam().expectedUnits);
    // Each new unit raises the population before the next attempt: fission at 99 makes one unit,
    // reaches 100 and makes no second.
    EXPECT_EQ(DataCenter::population, GetParam().population + GetParam().expectedUnits);
    // Every offspring makes its 13 mutation draws.
    EXPECT_EQ(DataCenter::mutationCount, 13 * GetParam().expectedUnits);
    // Offspring appear exactly at the place passed in, with no scatter, even when there are two.
    for (MicroBehaviour* mb : Units())
        EXPECT_EQ(mb->GetTransform().LocalPosition(), Vec3(1.0f, 2.0f, 0.0f));
}

// Stanieria and ViralReplication make a random number of offspring, so they are tried only at 99
// and 100, where the cap alone fixes the result.
INSTANTIATE_TEST_SUITE_P(Modes, OffspringCap,
                         ::testing::Values(CapCase{Reproduction::BinaryFission, 0, 2},
                                           CapCase{Reproduction::BinaryFission, 99, 1},
                                           CapCase{Reproduction::BinaryFission, 100, 0},
                                           CapCase{Reproduction::Recombination, 0, 1},
                                           CapCase{Reproduction::Recombination, 100, 0},
                                           CapCase{Reproduction::Stanieria, 99, 1},
                                           CapCase{Reproduction::ViralReplication, 100, 0}),
                         [](const auto& info) {
                             return EnumName(info.param.mode) + "_population_" +
                                    std::to_string(info.param.population);
                         });

// Forty rounds of at most four units are 160 per mode and 320 for both, well under the cap of
// 1000, so the cap never trims a brood. The set must hold 2, 3 and 4 and nothing else.
TEST_F(Spawning, SeveralModesMakeTwoToFourOffspring) {
    Select({});
    Load(1000);
    for (Reproduction mode : {Reproduction::Stanieria, Reproduction::ViralReplication}) {
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            const int before = DataCenter::population;
            gm().CreateUnit(mode, CalmDesign("21"), Vec3(0.0f));
            seen.insert(DataCenter::population - before);
        }
        EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << static_cast<int>(mode);
    }
}

// Units made in one frame must enter the physics world where they appear: a query right
// after spawning finds them there, and they do not all overlap each other in the
// broadphase until the next step sorts them out.
TEST_F(Spawning, UnitsEnterThePhysicsWorldWhereTheyAppear) {
    Select({CalmDesign("11"), CalmDesign("12"), CalmDesign("13"), CalmDesign("14")});
    // A cap of 400 gives 200 first units, 50 for each of the four designs. Four fissions at the
    // far places add 8, which makes the 208 asserted below.
    Load(400);
    StartRun();  // 200 first units in one frame, spread over the dish
    const Vec3 far[] = {Vec3(5.0f, 0.0f, 0.0f), Vec3(-5.0f, 0.0f, 0.0f), Vec3(0.0f, 5.0f, 0.0f),
                        Vec3(0.0f, -5.0f, 0.0f)};
    for (const Vec3& place : far)
        gm().CreateUnit(Reproduction::BinaryFission, CalmDesign("21"), place);
    ASSERT_EQ(DataCenter::population, 208);
    constexpr std::uint32_t units = MicroUnit::kUnitLayerMask;
    // No step runs between the fissions and these queries, so a body registered at the origin and
    // moved later would be missed. Places are local to the dish and are turned into world space
    // first. At least two hits are expected because a first unit may sit there too.
    for (const Vec3& place : far) {
        const auto hits = engine::Physics::OverlapSphere(
            gm().ground->GetTransform().TransformPoint(place), 0.05f, units);
        EXPECT_GE(hits.size(), 2u) << place.x << "," << place.y;
    }
    // 208 bodies all at one point would overlap in 21,528 pairs.
    EXPECT_LT(engine::PhysicsWorld::Get().BroadphasePairCount(), 2000u);
}

// Spores are counted apart from units, so a full dish does not stop them: sporeCount becomes 2
// while the population stays at 100. They make no mutation draws at this stage.
TEST_F(Spawning, MeiosisMakesTwoSporesOfOppositeSexEvenAtTheCap) {
    Select({});
    Load(100);
    DataCenter::population = 100;
    UnitProperty parent = CalmDesign("21");
    parent.splitType = Reproduction::Meiosis;
    // Set on the parent so that the false expected on both spores shows that the flag is reset and
    // not simply copied.
    parent.initialized = true;
    gm().CreateUnit(Reproduction::Meiosis, parent, Vec3(0.5f, 0.0f, 0.0f));
    auto spores = Spores();
    ASSERT_EQ(spores.size(), 2u);
    EXPECT_TRUE(spores[0]->unitProperty.sex);
    EXPECT_FALSE(spores[1]->unitProperty.sex);
    for (UnitSpore* s : spores) {
        EXPECT_FALSE(s->unitProperty.initialized);
        EXPECT_NE(s->GetGameObject().GetName().find("unitSpore"), std::string::npos);
    }
    EXPECT_EQ(DataCenter::sporeCount, 2);
    EXPECT_EQ(DataCenter::population, 100);
    EXPECT_EQ(DataCenter::mutationCount, 0);
}

// 17 matches no reproduction mode. The call must leave neither units nor spores behind.
TEST_F(Spawning, AModeOutsideTheTableMakesNothing) {
    Select({});
    Load(100);
    gm().CreateUnit(static_cast<Reproduction>(17), CalmDesign("21"), Vec3(0.0f));
    EXPECT_EQ(UnitCount(gm()), 0);
    EXPECT_EQ(Spores().size(), 0u);
}

// The fused unit takes its id from one of the two parents and makes 13 mutation draws, like any
// other offspring. With the population set to 100 the second fusion adds nothing, so the count
// stays at 1.
TEST_F(Spawning, FusedSporesMakeOneUnitUnlessTheDishIsFull) {
    Select({});
    Load(100);
    UnitProperty a = CalmDesign("31");
    UnitProperty b = CalmDesign("32");
    gm().CreateUnitBySpore({a, b}, Vec3(2.0f, 0.0f, 0.0f));
    ASSERT_EQ(UnitCount(gm()), 1);
    const UnitProperty up = Units()[0]->unitProperty;
    EXPECT_TRUE(up.id == a.id || up.id == b.id);
    EXPECT_EQ(DataCenter::mutationCount, 13);
    DataCenter::population = 100;
    gm().CreateUnitBySpore({a, b}, Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(UnitCount(gm()), 1);
}

// Both parents are the same design, so the fused unit gets index 99 whichever of them it is taken
// from. The fallback is entry 0 of the list for its type.
TEST_F(Spawning, AModelIndexBeyondTheTypesListShowsItsFirstModel) {
    Select({});
    Load(100);
    UnitProperty a = CalmDesign("31");
    a.unitIndex = 99;
    gm().CreateUnitBySpore({a, a}, Vec3(0.0f));
    ASSERT_EQ(UnitCount(gm()), 1);
    GameObject* model = Units()[0]->GetUnitModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTemplate(), DataCenter::unitModelInGame[UnitType::Bacteria][0]);
}

// Recombination makes a single unit per call, so Units().back() is the one just made as long as
// new units are added last. Models are compared by template, since each unit has its own copy.
TEST_F(Spawning, EachUnitShowsTheModelOfItsTypeAndIndex) {
    Select({});
    Load(100);
    for (UnitType type : {UnitType::Bacteria, UnitType::Fungus, UnitType::Virus, UnitType::Cell}) {
        const auto& list = DataCenter::unitModelInGame[type];
        ASSERT_GE(list.size(), 3u);
        for (int index = 0; index < static_cast<int>(list.size()); ++index) {
            UnitProperty up = CalmDesign("41");
            up.type = type;
            up.unitIndex = index;
            gm().CreateUnit(Reproduction::Recombination, up, Vec3(0.0f));
            GameObject* model = Units().back()->GetUnitModel();
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetTemplate(), list[static_cast<std::size_t>(index)]);
        }
    }
}

// The population is still 0, so the dish has room for the unit; only the count for this id already
// stands at the cap of 3 and must not go past it.
TEST_F(Spawning, TypeCountGrowsOnlyWhileBelowTheCap) {
    Select({});
    Load(3);
    DataCenter::TypeCount["41"] = 3;
    gm().CreateUnit(Reproduction::Recombination, CalmDesign("41"), Vec3(0.0f));
    EXPECT_EQ(DataCenter::TypeCount["41"], 3);
}

// Starts a real run so that two grown units exist to place bursts on. The setup ends only when the
// effect source is silent, because a sound still playing would hold back the first death burst.
class Bursts : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        Select({CalmDesign("11")});
        Load(100);
        StartRun();
        StepSeconds(0.5f);
        auto units = Units();
        ASSERT_GE(units.size(), 2u);
        a = units[0]->GetGameObject().GetComponent<MicroUnit>();
        b = units[1]->GetGameObject().GetComponent<MicroUnit>();
        // Let the start chime's frames pass and the burst source fall silent.
        while (gm().effectAudio->IsPlaying()) Step();
    }
    // Counts only active children, since a finished burst is switched off and kept for reuse and
    // not destroyed.
    int ActiveBursts() {
        int n = 0;
        for (engine::Transform* t : gm().effectRoot->GetTransform().Children())
            if (t->GetGameObject().IsActiveSelf()) ++n;
        return n;
    }
    // Borrowed from the scene and not owned; they are good only while both units live.
    MicroUnit* a = nullptr;
    MicroUnit* b = nullptr;
};

// The first death burst starts the sound, so the second death and the spore burst are dropped and
// the count stays at 1. Attack and engulf bursts ignore the sound and bring it to 3.
TEST_F(Bursts, DeathAndSporeBurstsWaitForTheSoundButAttacksAndEngulfsShow) {
    gm().CreateDieEffect(a);
    EXPECT_EQ(ActiveBursts(), 1);
    EXPECT_TRUE(gm().effectAudio->IsPlaying());
    gm().CreateDieEffect(b);
    gm().CreateSporeEffect(b->GetGameObject());
    EXPECT_EQ(ActiveBursts(), 1);
    gm().CreateAttackEffect(a, b);
    gm().CreateEngulEffect(a, a);
    EXPECT_EQ(ActiveBursts(), 3);
}

TEST_F(Bursts, AnAttackBurstSitsBetweenTheTwoUnitsAndSpansThem) {
    gm().CreateAttackEffect(a, b);
    // No burst has been made in this scene before, so child 0 is the attack burst.
    engine::Transform* burst = gm().effectRoot->GetTransform().GetChild(0);
    ASSERT_NE(burst, nullptr);
    const Vec3 mid = (a->GetTransform().LocalPosition() + b->GetTransform().LocalPosition()) * 0.5f;
    EXPECT_NEAR(glm::length(burst->LocalPosition() - mid), 0.0f, 1e-5f);
    // It starts at the two scales' sum and grows from there.
    const Vec3 sum = a->GetTransform().LocalScale() + b->GetTransform().LocalScale();
    EXPECT_GE(burst->LocalScale().x, sum.x - 1e-5f);
}

// Each kind of burst has its own queue. The death burst comes first, while the source is silent;
// the other two would show anyway.
TEST_F(Bursts, EveryBurstGoesBackToItsPoolAfterPlaying) {
    gm().CreateDieEffect(a);
    gm().CreateAttackEffect(a, b);
    gm().CreateEngulEffect(a, b);
    StepSeconds(0.5f);
    EXPECT_EQ(ActiveBursts(), 0);
    EXPECT_EQ(MicroPool::Instance->QueueEffectAttack.size(), 1u);
    EXPECT_EQ(MicroPool::Instance->QueueEffectEngulf.size(), 1u);
    EXPECT_EQ(MicroPool::Instance->QueueEffectDie.size(), 1u);
    // The next burst reuses the pooled object.
    GameObject* pooled = MicroPool::Instance->QueueEffectAttack.front().Get();
    gm().CreateAttackEffect(a, b);
    EXPECT_TRUE(pooled->IsActiveSelf());
    // The queue held one burst, so reusing it leaves it empty; a newly built burst would have left
    // the old one waiting and inactive.
    EXPECT_TRUE(MicroPool::Instance->QueueEffectAttack.empty());
}

}  // namespace
}  // namespace petri::testing
