// Catching the virus from one's own kind, and carnivores eating smaller cells of other
// kinds; the walls are never a partner.

#include "CellDishFixture.h"
#include "engine/physics/BoxCollider.h"

namespace petri::sandbox::testing {
namespace {

struct InfectionCase {
    const char* name;
    bool sameKind;
    bool otherInfected;
    float ownSize;    // uniform scale
    float otherSize;
    // Goes into the healthy cell's containgusRate: 2 makes catching certain, 0 rules it out.
    float chance;
    bool infected;
};
void PrintTo(const InfectionCase& c, std::ostream* os) { *os << c.name; }

class Infection : public CellDish, public ::testing::WithParamInterface<InfectionCase> {};

// Touch is called directly, so no physical contact is needed and the cells stay 20 units apart.
// The cell under test starts healthy; the rate used is its own, not the partner's.
TEST_P(Infection, NeedsTheSameKindAnInfectedPartnerAndASimilarSize) {
    const InfectionCase& c = GetParam();
    Cell& self = Spawn(plain, true, 1.0f, c.ownSize);
    Cell& partner = Spawn(c.sameKind ? plain : other, false, 1.0f, c.otherSize);
    partner.virus = c.otherInfected;
    self.containgusRate = c.chance;
    self.Touch(partner);
    EXPECT_EQ(self.virus, c.infected);
    if (c.infected) {
        // Time for the colour to finish changing; SameColor allows only rounding error.
        StepSeconds(1.1f);
        EXPECT_TRUE(SameColor(self.BodyMaterial()->GetColor(), main->virusColor));
    }
}

// Scale lengths are size × √3; the virus passes while half their gap is below 0.5.
constexpr float kRoot3 = 1.7320508f;
// For the pair around the limit the lengths are 1.732 and 2.722, a gap of 0.99 and half of it
// 0.495, which passes; with 1.01 the half is 0.505, which does not. SmallerPartnerFarOff has the
// larger cell on the healthy side: half the gap is 0.866, and it must count although the partner
// is the smaller one.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, Infection,
    ::testing::Values(
        InfectionCase{"SameKindSameSize", true, true, 1.0f, 1.0f, 2.0f, true},
        InfectionCase{"GapJustBelowTheLimit", true, true, 1.0f, 1.0f + 0.99f / kRoot3, 2.0f, true},
        InfectionCase{"GapAtTheLimit", true, true, 1.0f, 1.0f + 1.01f / kRoot3, 2.0f, false},
        InfectionCase{"SmallerPartnerFarOff", true, true, 2.0f, 1.0f, 2.0f, false},
        InfectionCase{"OtherKind", false, true, 1.0f, 1.0f, 2.0f, false},
        InfectionCase{"PartnerHealthy", true, false, 1.0f, 1.0f, 2.0f, false},
        InfectionCase{"NoChance", true, true, 1.0f, 1.0f, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirty frames are half a second, and at 2 per second the sick cell loses 1 life. Its speed is
// multiplied by 0.99 on each frame, not per second, so 2 falls to about 1.48. The healthy cell
// beside it shows that neither loss happens without the virus.
TEST_F(CellDish, AnInfectedCellAgesFasterAndSlowsDown) {
    Cell& sick = Spawn(plain, true, 1.0f);
    Cell& well = Spawn(plain, true, 1.0f);
    sick.virus = true;
    sick.rig->SetVelocity(Vec3(2.0f, 0, 0));
    well.rig->SetVelocity(Vec3(2.0f, 0, 0));
    const float lifeBefore = sick.life;
    Step(30);
    EXPECT_NEAR(sick.life, lifeBefore - 2.0f * 30 * kFrame, 1e-3f);
    EXPECT_EQ(well.life, lifeBefore);
    EXPECT_NEAR(glm::length(sick.rig->GetVelocity()), 2.0f * std::pow(0.99f, 30.0f), 1e-3f);
    EXPECT_NEAR(glm::length(well.rig->GetVelocity()), 2.0f, 1e-4f);
}

struct EatCase {
    const char* name;
    bool eaterCarnivore;
    bool preySameKind;
    // Heights are the y scale. x and z stay at 1 for both cells, so height alone decides the size
    // comparison.
    float eaterHeight;
    float preyHeight;
    bool eaten;
};
void PrintTo(const EatCase& c, std::ostream* os) { *os << c.name; }

class Eating : public CellDish, public ::testing::WithParamInterface<EatCase> {};

TEST_P(Eating, OnlyATallerCarnivoreOfAnotherKindEats) {
    const EatCase& c = GetParam();
    const engine::Template* eaterKind = c.eaterCarnivore ? carnivore : plain;
    Cell& eater = Spawn(eaterKind, true, 1.0f);
    // For the same-kind case the prey takes the eater's own template, carnivore included.
    Cell& prey = Spawn(c.preySameKind ? eaterKind : other, false, 1.0f);
    SetSize(eater, Vec3(1.0f, c.eaterHeight, 1.0f));
    SetSize(prey, Vec3(1.0f, c.preyHeight, 1.0f));
    eater.hunger = 2.0f;
    eater.Eat(prey);
    EXPECT_EQ(prey.dead, c.eaten);
    // The meal is worth the prey's height: 2 + 1 = 3 in the first case. A refused meal leaves the
    // reserve as it was.
    EXPECT_FLOAT_EQ(eater.hunger, c.eaten ? 2.0f + c.preyHeight : 2.0f);
    EXPECT_FALSE(eater.dead);
}

// One case eats and the other four each break a single condition. EqualHeight shows that the eater
// must be strictly taller.
INSTANTIATE_TEST_SUITE_P(
    Sandbox, Eating,
    ::testing::Values(EatCase{"TallerCarnivore", true, false, 1.5f, 1.0f, true},
                      EatCase{"EqualHeight", true, false, 1.0f, 1.0f, false},
                      EatCase{"ShorterCarnivore", true, false, 1.0f, 1.2f, false},
                      EatCase{"SameKind", true, true, 1.5f, 1.0f, false},
                      EatCase{"NotACarnivore", false, false, 1.5f, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The prey is eaten both times, so whether the virus passes is decided apart from the meal, by the
// eater's own containgusRate.
TEST_F(CellDish, EatingAnInfectedCellCanPassTheVirusOn) {
    Cell& eater = Spawn(carnivore, true, 1.0f, 1.5f);
    Cell& prey = Spawn(plain, false, 1.0f, 1.0f);
    prey.virus = true;
    eater.Eat(prey);
    EXPECT_TRUE(prey.dead);
    EXPECT_TRUE(eater.virus);

    // A second eater is needed because the first one is now infected.
    Cell& careful = Spawn(carnivore, true, 1.0f, 1.5f);
    Cell& prey2 = Spawn(plain, false, 1.0f, 1.0f);
    prey2.virus = true;
    careful.containgusRate = 0.0f;
    careful.Eat(prey2);
    EXPECT_TRUE(prey2.dead);
    EXPECT_FALSE(careful.virus);
}

// The burn is 0.15 per second for each unit of height. At height 2 that is 0.3 per second, so one
// second takes the reserve from 1 to 0.7.
TEST_F(CellDish, AHungryCarnivoreBurnsItsReserveByItsHeightAndStarves) {
    Cell& hunter = Spawn(carnivore, true, 1.0f, 2.0f);
    hunter.hunger = 1.0f;
    Step(60);
    EXPECT_NEAR(hunter.hunger, 1.0f - 60 * kFrame * 2.0f * 0.15f, 1e-3f);
    EXPECT_FALSE(hunter.dead);
    StepSeconds(3.0f);  // 1 / 0.3 per second is gone after about 3.3 s in all
    EXPECT_TRUE(hunter.dead);
}

// Touch and Eat are not called here; the cell really flies into a collider, so this also covers
// the way from a physics contact to the cell's rules.
TEST_F(CellDish, ContactWithAWallRunsNoCheck) {
    Cell& hunter = Spawn(carnivore, true, 1.0f, 1.5f);
    GameObject* wall = GameObject::Create("Wall", &ground->GetTransform());
    wall->GetTransform().SetLocalPosition(hunter.GetTransform().LocalPosition() + Vec3(2.0f, 0, 0));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f, 4.0f, 4.0f));
    // A wall with a cell on it (as a mistake in a scene might have) is still a wall.
    Cell* wallCell = wall->AddComponent<Cell>();
    // Another kind, and at height 1 against 1.5 small enough to eat, so being a wall is the only
    // thing that can spare it.
    wallCell->model = other;
    Step();
    // After the frame above, because a new cell starts by shrinking, which would take the wall's
    // collider with it.
    SetSize(*wallCell, Vec3(1.0f));
    const float hunger = hunter.hunger;
    hunter.rig->SetVelocity(Vec3(4.0f, 0, 0));
    // Unhindered, the cell would cover 2.4 units in this time, more than the 2 to the wall's
    // centre.
    StepSeconds(0.6f);
    EXPECT_LT(hunter.rig->GetVelocity().x, 0.0f);  // it bounced off
    EXPECT_FALSE(wallCell->dead);
    // A meal would have added 1, far more than the roughly 0.14 burned in this time.
    EXPECT_LT(hunter.hunger, hunger);
}

}  // namespace
}  // namespace petri::sandbox::testing
