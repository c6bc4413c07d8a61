// Movement: hunting by smell, seeking a target, the Dark unit's throw-back, and the dish's
// trigger volumes.

#include "DishFixture.h"
#include "simulation/MicroEnv.h"

namespace petri::testing {
namespace {

// Two ways of driving a unit are used here. Some tests place units and step the whole dish with
// Run, so searching, steering and physics act together. Others call OnTriggerEnter, OnTriggerExit
// or MoveUnit by hand, so a single reaction can be checked without flying the unit there. The
// switches getLight and CleanOn are static in DataCenter, so a test sets them before the call they
// should affect.
class MovementTest : public DishFixture {
protected:
    // A static trigger volume with the given name, like the dish's own.
    engine::Collider* Volume(const std::string& name, const Vec3& pos, float radius) {
        // The name is what a unit's handlers have to tell one zone from another, so the strings
        // passed in must match the dish's names exactly. The position is local to the ground.
        GameObject* go = GameObject::Create(name, &ground->GetTransform());
        go->GetTransform().SetLocalPosition(pos);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(true);
        return c;
    }
    // Hunter and Prey are matched by Zeta: one hunts the signal the other smells of. With no
    // attack type, the hunter's tests observe only the search and the chase.
    UnitProperty Hunter() {
        UnitProperty up = TestDesign("1");
        up.moveType = UnitMoveType::Biology;
        up.huntType = UnitSignal::Zeta;
        up.maturityAge = 100.0f;
        up.attackType = Interaction::None;
        return up;
    }
    UnitProperty Prey(const std::string& id = "2") {
        UnitProperty up = TestDesign(id);
        up.smellType = UnitSignal::Zeta;
        up.maturityAge = 100.0f;
        return up;
    }
};

TEST_F(MovementTest, HunterFindsPreyBySmellWithinThreeAndChasesIt) {
    MicroBehaviour* hunter = SpawnLive(Hunter(), Vec3(0, 0, 0));
    MicroBehaviour* prey = SpawnLive(Prey(), Vec3(2.5f, 0, 0));
    // Both start at rest, so a later positive x velocity of the hunter cannot be left over from
    // its launch.
    Body(prey)->SetVelocity(Vec3(0.0f));
    Body(hunter)->SetVelocity(Vec3(0.0f));
    MicroUnit* mu = hunter->microUnit.Get();
    // A search comes round once in frameOff frames, so one full period plus a frame contains one
    // whatever the starting phase.
    Run(mu->frameOff + 1);
    ASSERT_TRUE(mu->getHuntTarget);
    EXPECT_EQ(mu->huntTarget.Get(), &prey->GetGameObject());
    EXPECT_GE(mu->cols.size(), 2u) << "its own collider is among the hits";
    Run(20);
    EXPECT_GT(Body(hunter)->GetVelocity().x, 0.0f) << "pulled towards the prey";
    EXPECT_LE(glm::length(Body(hunter)->GetVelocity()), hunter->unitProperty.maxSpeed + 0.2f);
}

TEST_F(MovementTest, HunterAloneOrAmongTheWrongSmellsFindsNothingAndDriftsOn) {
    MicroBehaviour* hunter = SpawnLive(Hunter(), Vec3(0, 0, 0));
    UnitProperty other = Prey();
    other.smellType = UnitSignal::Alpha;
    SpawnLive(other, Vec3(1.5f, 0, 0));
    // The two neighbours fail for different reasons: the one at 1.5 is in reach but smells of
    // Alpha, while this one smells right but lies past the reach of 3.
    SpawnLive(Prey("3"), Vec3(5.0f, 0, 0));  // right smell, beyond reach
    Body(hunter)->SetVelocity(Vec3(0, 1, 0));
    // A period is at most 59 frames, so 130 frames hold at least two complete searches (2 * 59 =
    // 118).
    Run(130);
    EXPECT_FALSE(hunter->microUnit->getHuntTarget);
}

TEST_F(MovementTest, HunterChasesADeadPreyUntilItIsDestroyedThenSearchesAgain) {
    MicroBehaviour* hunter = SpawnLive(Hunter(), Vec3(0, 0, 0));
    MicroBehaviour* prey = SpawnLive(Prey(), Vec3(2.0f, 0, 0));
    MicroUnit* mu = hunter->microUnit.Get();
    Run(mu->frameOff + 1);
    ASSERT_TRUE(mu->getHuntTarget);
    // Death alone does not release the target. It is held while the dying object exists, here
    // still after 20 frames, and is given up by frame 40, when the object is gone.
    prey->Die();
    Run(20);
    EXPECT_TRUE(mu->getHuntTarget) << "the prey's object still exists";
    Run(20);
    EXPECT_FALSE(mu->getHuntTarget);
}

TEST_F(MovementTest, LightSeekerIsPulledTowardsTheLightOnlyWhileItIsHeld) {
    GameObject* envObject = GameObject::Create("env");
    auto* env = envObject->AddComponent<MicroEnv>();
    GameObject* light = GameObject::Create("light", &ground->GetTransform());
    light->GetTransform().SetLocalPosition(Vec3(6, 0, 0));
    env->targetLight = &light->GetTransform();
    env->LightRange = 0.5f;
    UnitProperty up = TestDesign();
    up.moveType = UnitMoveType::Light;
    up.maturityAge = 100.0f;
    MicroBehaviour* mb = SpawnLive(up, Vec3(0, 0, 0));
    Body(mb)->SetVelocity(Vec3(0.0f));
    Run(30);
    // The comparison is exact: an unheld light must add no velocity at all, not merely a small
    // one.
    EXPECT_EQ(Body(mb)->GetVelocity(), Vec3(0.0f)) << "light not held: no steering";
    DataCenter::getLight = true;
    Run(30);
    const Vec3 v = Body(mb)->GetVelocity();
    EXPECT_GT(v.x, 0.5f);
    EXPECT_LE(glm::length(v), up.maxSpeed + 0.2f);
}

TEST_F(MovementTest, DarkUnitIsThrownBackFromTheLitZoneAndSlowsToItsTopSpeedAfter) {
    engine::Collider* zone = Volume("DarkSphere", Vec3(5, 0, 0), 1.0f);
    UnitProperty up = TestDesign();
    up.moveType = UnitMoveType::Dark;
    up.maturityAge = 100.0f;
    MicroBehaviour* mb = SpawnLive(up, Vec3(0, 0, 0));
    MicroUnit* mu = mb->microUnit.Get();

    Body(mb)->SetVelocity(Vec3(2, 0, 0));
    // The unit is at the origin and the zone spans x 4 to 6, so they do not touch. The handler is
    // called by hand to test the switch alone.
    mu->OnTriggerEnter(*zone);
    EXPECT_EQ(Body(mb)->GetVelocity(), Vec3(2, 0, 0)) << "without the light held, no effect";
    EXPECT_FALSE(mu->inLight);

    DataCenter::getLight = true;
    mu->OnTriggerEnter(*zone);
    EXPECT_TRUE(mu->inLight);
    // Entering at +2 along x leaves the unit at -6: turned away from the zone and faster than it
    // came.
    EXPECT_NEAR(Body(mb)->GetVelocity().x, -6.0f, 1e-4f);
    mu->MoveUnit();
    EXPECT_NEAR(Body(mb)->GetVelocity().x, -6.0f, 1e-4f) << "not steered while inside";

    mu->OnTriggerExit(*zone);
    EXPECT_FALSE(mu->inLight);
    mu->MoveUnit();
    // Once outside, one MoveUnit call takes 7 * kFrame off the speed instead of cutting it to the
    // top speed at once.
    EXPECT_NEAR(glm::length(Body(mb)->GetVelocity()), 6.0f - 7.0f * kFrame, 1e-3f);
    // Sixty more calls could remove about 7 in total, more than the 6 there was, so the speed must
    // stop falling at maxSpeed for the check to hold.
    for (int i = 0; i < 60; ++i) mu->MoveUnit();
    EXPECT_NEAR(glm::length(Body(mb)->GetVelocity()), up.maxSpeed, 1e-3f);
}

TEST_F(MovementTest, LeavingTheSafeAreaKills) {
    engine::Collider* safe = Volume("SafeArea", Vec3(0, 0, 0), 20.0f);
    MicroBehaviour* mb = SpawnLive(TestDesign());
    mb->microUnit->OnTriggerExit(*safe);
    EXPECT_TRUE(mb->unitProperty.dead);
}

TEST_F(MovementTest, CleaningZoneKillsOnEntryOnlyWhileCleaningIsOn) {
    engine::Collider* clean = Volume("Clean", Vec3(0, 0, 0), 1.0f);
    MicroBehaviour* mb = SpawnLive(TestDesign(), Vec3(4, 0, 0));
    mb->microUnit->OnTriggerEnter(*clean);
    EXPECT_FALSE(mb->unitProperty.dead);
    DataCenter::CleanOn = true;
    mb->microUnit->OnTriggerEnter(*clean);
    EXPECT_TRUE(mb->unitProperty.dead);
}

TEST_F(MovementTest, UnitSwimmingIntoTheCleaningZoneDiesThroughThePhysicsEvent) {
    Volume("Clean", Vec3(3, 0, 0), 1.0f);
    DataCenter::CleanOn = true;
    MicroBehaviour* mb = SpawnLive(TestDesign(), Vec3(0, 0, 0));
    // At 3 units a second the centre would reach the zone's near edge, x = 2, in about 40 frames,
    // so 60 frames leave time for the engine itself to raise the trigger event.
    Body(mb)->SetVelocity(Vec3(3, 0, 0));
    mb->unitProperty.energy = 100.0f;
    Run(60);
    EXPECT_TRUE(mb->unitProperty.dead);
}

TEST_F(MovementTest, SearchPeriodsDifferBetweenUnitsWithinThirtyToFiftyNine) {
    // The set drops duplicates, so its size is the number of different periods among the 20 units.
    // Differing periods keep units from all searching in the same frame.
    std::set<int> periods;
    for (int i = 0; i < 20; ++i) {
        MicroBehaviour* mb = Spawn(TestDesign(std::to_string(i)), Vec3(0.3f * i, 0, 0));
        const int p = mb->microUnit->frameOff;
        EXPECT_GE(p, 30);
        EXPECT_LT(p, 60);
        periods.insert(p);
    }
    EXPECT_GT(periods.size(), 5u);
}

}  // namespace
}  // namespace petri::testing
