// One unit's life in the dish: grow-in, metabolism, poison, growth and reproduction by
// each mode, death and the counters it keeps, and the pause.

#include "CaseName.h"
#include "DishFixture.h"

namespace petri::testing {
namespace {

using LifeCycleTest = DishFixture;

TEST_F(LifeCycleTest, GrowInScalesUpThenStartsTheUnitWithinItsTopSpeed) {
    UnitProperty up = TestDesign();
    up.maturityAge = 20.0f;
    MicroBehaviour* mb = Spawn(up);
    // Spawn runs no frame, so the unit is still at the very start of its growth.
    EXPECT_EQ(mb->GetTransform().LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(mb->IsInitialized());
    EXPECT_EQ(mb->unitProperty.healthPoint, up.initialHealthPoint);
    EXPECT_GE(mb->unitProperty.age, 0.0f);
    EXPECT_LE(mb->unitProperty.age, 10.0f) << "age starts within half the maturity age";
    Run(6);
    EXPECT_FALSE(mb->IsInitialized()) << "0.1 s in, still growing";
    // The 8 frames make 14 in all, or 0.23 s, just past the 0.2 s of growth.
    Run(8);
    EXPECT_TRUE(mb->IsInitialized());
    EXPECT_TRUE(mb->unitProperty.initialized);
    // The unit grows to the size in its record, 0.5.
    EXPECT_NEAR(mb->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    const float speed = glm::length(Body(mb)->GetVelocity());
    // Even a design with move type None gets a push when its growth ends.
    EXPECT_GT(speed, 0.0f);
    EXPECT_LE(speed, up.maxSpeed + 1e-4f);
}

TEST_F(LifeCycleTest, SpawnAddsToTheTraitSumsAndSwitchOffTakesTheCurrentValuesAway) {
    UnitProperty up = TestDesign("5");
    MicroBehaviour* mb = SpawnLive(up);
    EXPECT_FLOAT_EQ(DataCenter::AllAttackPoint, 30.0f);
    EXPECT_FLOAT_EQ(DataCenter::AllMaturityAge, 15.0f);
    EXPECT_EQ(DataCenter::TypeCount["5"], 1);
    EXPECT_EQ(DataCenter::population, 1);
    mb->unitProperty.attackPoint = 50.0f;  // changed during its life
    // Destroy takes effect in the next frame, so the counters are read after Run(1).
    engine::Destroy(&mb->GetGameObject());
    Run(1);
    EXPECT_EQ(DataCenter::population, 0);
    // The spawn added 30 and the switch-off takes away the current 50, which leaves -20. The sums
    // are not floored at zero, unlike the counters in the next test.
    EXPECT_FLOAT_EQ(DataCenter::AllAttackPoint, -20.0f);
    EXPECT_EQ(DataCenter::TypeCount["5"], 0);
}

TEST_F(LifeCycleTest, MoreSwitchOffsThanSpawnsNeverTakeTheCountersBelowZero) {
    MicroBehaviour* a = SpawnLive(TestDesign("5"));
    MicroBehaviour* b = SpawnLive(TestDesign("6"));
    // Two units live but one is counted, so the second switch-off would bring the population to -1
    // without the floor.
    DataCenter::population = 1;
    DataCenter::TypeCount.erase("6");
    engine::Destroy(&a->GetGameObject());
    engine::Destroy(&b->GetGameObject());
    Run(1);
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(DataCenter::TypeCount["5"], 0);
    // count() is used because operator[] would insert the very entry whose absence is being
    // checked.
    EXPECT_EQ(DataCenter::TypeCount.count("6"), 0u) << "a missing entry stays missing";
}

// One nutrient under one setting of the dish. `refunded` says whether the energy holds although
// the unit moves.
struct NutrientCase {
    Nutrient type;
    bool oxygen;
    bool sun;
    bool heat;
    bool refunded;
};

void PrintTo(const NutrientCase& c, std::ostream* os) {
    *os << EnumName(c.type) << (c.oxygen ? " oxygen" : "") << (c.sun ? " sun" : "")
        << (c.heat ? " heat" : "");
}

class MetabolismTest : public DishFixture, public ::testing::WithParamInterface<NutrientCase> {};

TEST_P(MetabolismTest, EnergyHoldsUnderItsNutrientAndFallsWithSpeedOtherwise) {
    const NutrientCase c = GetParam();
    // The switches are static and set before the spawn, so the unit spends its whole life under
    // them.
    DataCenter::OxygenOn = c.oxygen;
    DataCenter::SunOn = c.sun;
    DataCenter::getHeat = c.heat;
    UnitProperty up = TestDesign();
    up.energyType = c.type;
    up.initialEnergy = 50.0f;
    up.maturityAge = 100.0f;
    MicroBehaviour* mb = SpawnLive(up);
    // Set again because the grow-in frames may already have burnt some of the 50.
    mb->unitProperty.energy = 50.0f;
    Body(mb)->SetVelocity(Vec3(up.maxSpeed, 0, 0));
    Run(1);
    // Speed follows energy: half the energy, half the top speed.
    EXPECT_NEAR(glm::length(Body(mb)->GetVelocity()), 0.5f * up.maxSpeed, 0.05f);
    // Read after the first frame, when the speed has settled at what the energy allows, so the
    // next second is all metabolism.
    const float before = mb->unitProperty.energy;
    Run(60);
    const float after = mb->unitProperty.energy;
    if (c.refunded) {
        EXPECT_NEAR(after, before, 1e-3f);
    } else {
        // Burning metabolism x speed / maxSpeed per second at about half speed.
        EXPECT_LT(after, before - 1.0f);
        // At half speed the burn is 4 x 0.5 = 2 per second, falling slightly as energy and speed
        // drop. The bounds of 1 and 4 leave room on both sides, 4 being the burn at full speed.
        EXPECT_GT(after, before - up.metabolism);
    }
}

// A row that loses energy has its own condition against it while at least one other switch is on,
// so the result cannot come from the wrong switch.
INSTANTIATE_TEST_SUITE_P(
    Nutrients, MetabolismTest,
    ::testing::Values(NutrientCase{Nutrient::Aerobic, true, true, false, true},
                      NutrientCase{Nutrient::Aerobic, false, true, false, false},
                      NutrientCase{Nutrient::Anaerobic, false, false, false, true},
                      NutrientCase{Nutrient::Anaerobic, true, true, true, false},
                      NutrientCase{Nutrient::Facultative, false, false, false, true},
                      NutrientCase{Nutrient::Thermophiles, true, true, true, true},
                      NutrientCase{Nutrient::Thermophiles, true, true, false, false},
                      NutrientCase{Nutrient::Phototroph, true, true, false, true},
                      NutrientCase{Nutrient::Phototroph, true, false, false, false}),
    [](const auto& info) {
        // A nutrient can appear twice and test names must be unique, so the switches that are on
        // become part of the name.
        const auto& p = info.param;
        return EnumName(p.type) + (p.oxygen ? "_oxygen" : "") + (p.sun ? "_sun" : "") +
               (p.heat ? "_heat" : "");
    });

TEST_F(LifeCycleTest, UnitAtRestBurnsNothingAndAStarvedUnitStopsAndOnlyWeakens) {
    // An aerobic unit without oxygen gets nothing back, so energy that holds at rest shows that
    // standing still burns nothing.
    DataCenter::OxygenOn = false;
    UnitProperty up = TestDesign();
    up.energyType = Nutrient::Aerobic;
    up.maturityAge = 100.0f;
    MicroBehaviour* mb = SpawnLive(up);
    Body(mb)->SetVelocity(Vec3(0.0f));
    const float energy = mb->unitProperty.energy;
    Run(30);
    EXPECT_FLOAT_EQ(mb->unitProperty.energy, energy);

    // Speed is limited to the energy fraction of the top speed, so zero energy means a limit of
    // zero and the push of 2 below is taken away.
    mb->unitProperty.energy = 0.0f;
    Body(mb)->SetVelocity(Vec3(2, 0, 0));
    const float health = mb->unitProperty.healthPoint;
    Run(60);
    EXPECT_FLOAT_EQ(glm::length(Body(mb)->GetVelocity()), 0.0f);
    // One second costs the weakness of 1 and no more: starving brings no extra loss.
    EXPECT_NEAR(mb->unitProperty.healthPoint, health - up.weakness, 0.05f);
}

TEST_F(LifeCycleTest, ModelAnimationSpeedFollowsTheEnergyFractionAndTheModelDoesNotTurn) {
    MicroBehaviour* mb = SpawnLive(TestDesign());
    mb->unitProperty.energy = 30.0f;
    Run(1);
    auto* item = mb->GetUnitModel()->GetComponent<UnitItem>();
    // Fatal on failure, because the lines below read through the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->rotate);
    EXPECT_NEAR(item->animator->speed, mb->unitProperty.energy / 100.0f, 1e-4f);
    EXPECT_TRUE(item->animator->IsEnabled());

    // It keeps following while the energy stands still and when it moves again.
    Run(5);
    EXPECT_NEAR(item->animator->speed, mb->unitProperty.energy / 100.0f, 1e-4f);
    // Energy jumps between two frames, and a single frame has to carry it over to the animation,
    // from about 0.3 to 0.7.
    mb->unitProperty.energy = 70.0f;
    Run(1);
    EXPECT_NEAR(item->animator->speed, mb->unitProperty.energy / 100.0f, 1e-4f);
}

TEST_F(LifeCycleTest, PoisonDosesActOneAfterAnotherAndTheQueueClearsInfected) {
    UnitProperty up = TestDesign();
    // With weakness at 0 the poison is the one thing that lowers health.
    up.weakness = 0.0f;
    up.maturityAge = 100.0f;
    MicroBehaviour* mb = SpawnLive(up);
    // The arguments are health per second and seconds. The two doses take 10 + 30 = 40 of the 80
    // health, so the unit lives to see the queue end.
    mb->GetPoisoning(mb, 10.0f, 1.0f);
    mb->GetPoisoning(mb, 30.0f, 1.0f);
    EXPECT_TRUE(mb->unitProperty.infected);
    const float start = mb->unitProperty.healthPoint;
    Run(60);  // first dose only: 10 health per second
    // Doses acting side by side would have taken 40 by now instead of 10.
    EXPECT_NEAR(start - mb->unitProperty.healthPoint, 10.0f, 0.5f);
    Run(62);  // then the second
    EXPECT_NEAR(start - mb->unitProperty.healthPoint, 40.0f, 1.0f);
    // A few spare frames for the queue to notice that its last dose is over and clear itself.
    Run(5);
    EXPECT_FALSE(mb->unitProperty.infected);
    EXPECT_TRUE(mb->toxicValueList.empty());
    // Back at the front, so the first dose of a later poisoning is not skipped.
    EXPECT_EQ(mb->toxicIndex, 0);
}

TEST_F(LifeCycleTest, HealthAtZeroDiesShrinksAndIsDestroyedHalfASecondLater) {
    MicroBehaviour* mb = SpawnLive(TestDesign());
    // Lets the test ask whether the object still exists once mb may no longer be read.
    engine::Handle<GameObject> unit(&mb->GetGameObject());
    // Below zero on purpose: the frame that finds it sets it to exactly 0 and lets the unit die.
    mb->unitProperty.healthPoint = -5.0f;
    Run(1);
    EXPECT_EQ(mb->unitProperty.healthPoint, 0.0f);
    EXPECT_TRUE(mb->unitProperty.dead && mb->unitProperty.endLife);
    // A dying unit touches nothing more while it shrinks.
    EXPECT_FALSE(mb->GetGameObject().GetComponent<engine::Collider>()->IsEnabled());
    // 21 frames since the health was set, 0.35 s: already shrunk to nothing, yet still an object.
    // The next 12 bring it to 0.55 s, past the half second.
    Run(20);
    EXPECT_TRUE(unit);
    EXPECT_NEAR(mb->GetTransform().LocalScale().x, 0.0f, 1e-5f);
    Run(12);
    EXPECT_FALSE(unit);
    EXPECT_EQ(DataCenter::population, 0);
}

// What one mode should yield. The offspring count is a range, since two of the modes make between
// 2 and 4.
struct SplitCase {
    Reproduction mode;
    int minUnits;
    int maxUnits;
    int spores;
    bool parentLives;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << EnumName(c.mode); }

class ReproductionTest : public DishFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(ReproductionTest, AMatureUnitAtFullEnergyReproducesByItsMode) {
    const SplitCase c = GetParam();
    UnitProperty up = TestDesign("9");
    up.splitType = c.mode;
    up.initialEnergy = 100.0f;
    up.maturityAge = 5.0f;
    MicroBehaviour* parent = SpawnLive(up, Vec3(1, 2, 0));
    // Two frames add 0.033 s, so the age passes 5 during the test and the unit matures in its own
    // frame. It is set after the spawn, which draws a random age of up to 2.5.
    parent->unitProperty.age = 4.99f;
    parent->unitProperty.energy = 100.0f;
    Body(parent)->SetVelocity(Vec3(0.0f));  // at rest, so it splits where it stands
    const Vec3 place = parent->GetTransform().LocalPosition();
    Run(2);
    EXPECT_TRUE(parent->unitProperty.maturity);
    EXPECT_EQ(parent->unitProperty.dead, !c.parentLives);
    int offspring = 0;
    // A parent that died in the split still shrinks in the dish, so it is skipped here.
    for (MicroBehaviour* mb : Units())
        if (mb != parent) {
            ++offspring;
            EXPECT_EQ(mb->unitProperty.id, up.id);
            // Born on one point; the physics may already be nudging them apart.
            EXPECT_NEAR(glm::distance(mb->GetTransform().LocalPosition(), place), 0.0f, 0.1f);
        }
    EXPECT_GE(offspring, c.minUnits);
    EXPECT_LE(offspring, c.maxUnits);
    const auto spores = Spores();
    // Fatal on failure, because the block below indexes the list.
    ASSERT_EQ(static_cast<int>(spores.size()), c.spores);
    if (c.spores == 2) {
        // A release makes one spore of each sex.
        EXPECT_NE(spores[0]->unitProperty.sex, spores[1]->unitProperty.sex);
    }
}

// Meiosis is the mode that makes spores instead of units and leaves the parent alive. A lone
// recombining unit, which has no partner here, makes a single offspring.
INSTANTIATE_TEST_SUITE_P(Modes, ReproductionTest,
                         ::testing::Values(SplitCase{Reproduction::BinaryFission, 2, 2, 0, false},
                                           SplitCase{Reproduction::Recombination, 1, 1, 0, false},
                                           SplitCase{Reproduction::Stanieria, 2, 4, 0, false},
                                           SplitCase{Reproduction::ViralReplication, 2, 4, 0,
                                                     false},
                                           SplitCase{Reproduction::Meiosis, 0, 0, 2, true}),
                         [](const auto& info) { return EnumName(info.param.mode); });

// One reason for a ripe unit not to split; `what` also names the test.
struct NoSplitCase {
    const char* what;
    UnitType type;
    bool sex;
    bool host;
};

void PrintTo(const NoSplitCase& c, std::ostream* os) { *os << c.what; }

class NoSelfReproductionTest : public DishFixture,
                               public ::testing::WithParamInterface<NoSplitCase> {};

TEST_P(NoSelfReproductionTest, NeverSplitsOnItsOwn) {
    const NoSplitCase c = GetParam();
    UnitProperty up = TestDesign();
    up.type = c.type;
    // Full energy and a due maturity age, so nothing but the trait in the row can hold the unit
    // back.
    up.initialEnergy = 100.0f;
    up.maturityAge = 5.0f;
    MicroBehaviour* mb = SpawnLive(up);
    mb->unitProperty.sex = c.sex;
    mb->unitProperty.isHost = c.host;
    mb->unitProperty.age = 4.99f;
    Run(2);
    // Checked first, so that the test cannot pass merely because the unit was still too young.
    EXPECT_TRUE(mb->unitProperty.maturity) << c.what;
    EXPECT_FALSE(mb->unitProperty.endLife) << c.what;
    EXPECT_EQ(Units().size(), 1u) << c.what;
}

// Each row carries one blocking trait: the virus type, the sex flag or the host flag.
INSTANTIATE_TEST_SUITE_P(Blocked, NoSelfReproductionTest,
                         ::testing::Values(NoSplitCase{"virus", UnitType::Virus, false, false},
                                           NoSplitCase{"sex set", UnitType::Bacteria, true, false},
                                           NoSplitCase{"host", UnitType::Cell, false, true}),
                         [](const auto& info) {
                             return petri::testing::CaseName(info.param.what);
                         });

TEST_F(LifeCycleTest, OffspringStopAtThePopulationCap) {
    DataCenter::maxUnitCount = 2;
    UnitProperty up = TestDesign();
    up.initialEnergy = 100.0f;
    up.maturityAge = 5.0f;
    MicroBehaviour* a = SpawnLive(up);
    // This unit just takes the second place. It is well below its own maturity age of 15.
    SpawnLive(TestDesign("other"));
    a->unitProperty.age = 5.0f;
    Run(2);
    EXPECT_FALSE(a->unitProperty.endLife) << "a full dish: the unit does not split";
    EXPECT_EQ(Units().size(), 2u);
}

TEST_F(LifeCycleTest, SporesAreReleasedEvenWhenTheDishIsFull) {
    // The unit alone fills the dish, which would stop a mode that makes units.
    DataCenter::maxUnitCount = 1;
    UnitProperty up = TestDesign();
    up.splitType = Reproduction::Meiosis;
    up.initialEnergy = 100.0f;
    up.maturityAge = 5.0f;
    MicroBehaviour* mb = SpawnLive(up);
    mb->unitProperty.age = 5.0f;
    mb->unitProperty.energy = 100.0f;
    Run(1);
    EXPECT_EQ(Spores().size(), 2u);
    EXPECT_EQ(DataCenter::population, 1) << "spores do not count as population";
}

TEST_F(LifeCycleTest, MatureSporeFormerReleasesAgainWhenItsSporeTimerRunsOut) {
    UnitProperty up = TestDesign();
    up.splitType = Reproduction::Meiosis;
    up.initialEnergy = 100.0f;
    up.maturityAge = 5.0f;
    up.weakness = 0.0f;
    MicroBehaviour* mb = SpawnLive(up);
    mb->unitProperty.age = 5.0f;
    Run(1);
    EXPECT_EQ(Spores().size(), 2u);
    // Each release sets the timer anew, to between 4 and 10 seconds.
    EXPECT_GE(mb->sporeTime, 4.0f);
    EXPECT_LE(mb->sporeTime, 10.0f);
    // Full again, so that energy cannot delay the second release.
    mb->unitProperty.energy = 100.0f;
    // Less than one frame of 0.017 s, so the timer runs out at once instead of after several
    // seconds.
    mb->sporeTime = 0.01f;
    Run(2);
    // Two releases of two spores each.
    EXPECT_EQ(DataCenter::sporeCount, 4);
    EXPECT_FALSE(mb->unitProperty.dead);
}

TEST_F(LifeCycleTest, HostReleasesItsVirusOffspringOnceWhereItDiesEvenIfEndedTwice) {
    UnitProperty virus = TestDesign("77");
    virus.type = UnitType::Virus;
    virus.splitType = Reproduction::BinaryFission;
    MicroBehaviour* host = SpawnLive(TestDesign("1"), Vec3(2, -1, 0));
    host->unitProperty.isHost = true;
    // Together with the flag this makes the unit a host by hand: the stored design is what it
    // releases in place of its own offspring.
    host->SetOtherProperty(virus);
    const Vec3 place = host->GetTransform().LocalPosition();
    host->Die();
    // The second call comes before any frame, so the unit still exists but has ended already and
    // must not release again.
    host->Die();  // say, its poison ran out while it was being engulfed
    int viruses = 0;
    for (MicroBehaviour* mb : Units())
        if (mb->unitProperty.id == "77") {
            ++viruses;
            EXPECT_EQ(mb->unitProperty.type, UnitType::Virus);
            // No frame has run, so the newborns have not moved and the tolerance can be tight.
            EXPECT_NEAR(glm::distance(mb->GetTransform().LocalPosition(), place), 0.0f, 1e-4f);
        }
    EXPECT_EQ(viruses, 2) << "binary fission of the virus design, released once";
}

TEST_F(LifeCycleTest, TintColorFadesTheUnitsOwnMaterialToItsSignalOverOneSecond) {
    MicroBehaviour* mb = SpawnLive(TestDesign());
    // The unit template has no renderer of its own, so one is added for the fade to work on. It
    // starts white, away from the target colour.
    auto* renderer = mb->GetGameObject().AddComponent<engine::MeshRenderer>(
        engine::MeshFactory::Sphere(), engine::Material::Create(engine::Color::White()));
    mb->unitProperty.smellType = UnitSignal::Zeta;
    mb->TintColor();
    // The target is stored at once, while the material takes a second to reach it.
    EXPECT_EQ(mb->unitColor, DataCenter::unitSignalColor[UnitSignal::Zeta]);
    Run(30);
    EXPECT_NE(renderer->GetMaterial()->GetColor(), mb->unitColor) << "still fading";
    // 62 frames since the start of the fade, 1.03 s. The comparison is exact, so the fade has to
    // end on the target and not just near it.
    Run(32);
    EXPECT_EQ(renderer->GetMaterial()->GetColor(), mb->unitColor);
    mb->ChangeColor(engine::Color(0, 0, 0, 1));
    Run(62);
    EXPECT_EQ(renderer->GetMaterial()->GetColor(), engine::Color(0, 0, 0, 1));
}

TEST_F(LifeCycleTest, DelayDisableReturnsTheUnitToTheDishAndSwitchesItOff) {
    MicroBehaviour* carrier = SpawnLive(TestDesign("1"));
    MicroBehaviour* mb = SpawnLive(TestDesign("2"));
    // Puts the unit inside another, as engulfing does.
    mb->GetTransform().SetParent(&carrier->GetTransform(), true);
    mb->DelayDisable();
    // The unit has to leave its carrier, or it would be destroyed along with it.
    EXPECT_EQ(mb->GetTransform().Parent(), &ground->GetTransform());
    EXPECT_FALSE(mb->GetGameObject().IsActiveSelf());
    // No frame has run, so switching off lowers the counters at once. The carrier is the one unit
    // left.
    EXPECT_EQ(DataCenter::population, 1);
    EXPECT_EQ(DataCenter::TypeCount["2"], 0);
}

TEST_F(LifeCycleTest, PauseFreezesAgeEnergyPoisonAndWeakeningAndResumesTheVelocities) {
    UnitProperty up = TestDesign();
    up.maturityAge = 100.0f;
    up.energyType = Nutrient::Aerobic;
    // An aerobic unit without oxygen burns energy as it moves, so a pause that let time through
    // would show in its energy.
    DataCenter::OxygenOn = false;
    MicroBehaviour* mb = SpawnLive(up);
    // The dose lasts 5 s, longer than the 1.5 s pause, so health would fall if the poison went on.
    mb->GetPoisoning(mb, 5.0f, 5.0f);
    Body(mb)->SetVelocity(Vec3(1.5f, -0.5f, 0.0f));
    Body(mb)->SetAngularVelocity(Vec3(1, 2, 0));
    // One running frame first limits the speed to what the energy allows, so v and w below are the
    // values the pause meets.
    Run(1);
    const Vec3 v = Body(mb)->GetVelocity();
    const Vec3 w = Body(mb)->GetAngularVelocity();
    const UnitProperty before = mb->unitProperty;
    DataCenter::gamePause = true;
    Run(90);
    EXPECT_EQ(mb->unitProperty.age, before.age);
    EXPECT_EQ(mb->unitProperty.energy, before.energy);
    EXPECT_EQ(mb->unitProperty.healthPoint, before.healthPoint);
    EXPECT_EQ(Body(mb)->GetVelocity(), Vec3(0.0f));
    EXPECT_FALSE(mb->GetUnitModel()->GetComponent<UnitItem>()->animator->IsEnabled());
    DataCenter::gamePause = false;
    MicroUnit* mu = mb->microUnit.Get();
    // The stash is taken after the pause frame's physics step, a hair from v and w.
    EXPECT_NEAR(glm::distance(mu->velocityBeforePause, v), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(mu->angularVelocityBeforePause, w), 0.0f, 1e-3f);
    // Called by hand because a whole frame would also step the physics and change the velocities,
    // which are compared exactly.
    mu->Update();  // the movement step of the first running frame
    EXPECT_EQ(Body(mb)->GetVelocity(), mu->velocityBeforePause);
    EXPECT_EQ(Body(mb)->GetAngularVelocity(), mu->angularVelocityBeforePause);
    EXPECT_TRUE(mb->GetUnitModel()->GetComponent<UnitItem>()->animator->IsEnabled());
}

TEST_F(LifeCycleTest, PausingDuringTheGrowInLetsItFinishAndTheUnitWaitsMotionless) {
    MicroBehaviour* mb = Spawn(TestDesign());
    // Paused before the first frame, so the whole growth falls into the pause. 20 frames are 0.33
    // s, enough for the 0.2 s it takes.
    DataCenter::gamePause = true;
    Run(20);
    EXPECT_TRUE(mb->IsInitialized());
    // The starting push has to wait for the end of the pause.
    EXPECT_EQ(Body(mb)->GetVelocity(), Vec3(0.0f));
    const Vec3 at = mb->GetTransform().LocalPosition();
    Run(30);
    EXPECT_EQ(mb->GetTransform().LocalPosition(), at);
}

}  // namespace
}  // namespace petri::testing
