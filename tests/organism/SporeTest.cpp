// Spores: counting, grow-in, fusion of opposite sexes, weakening, pause, cleaning and
// engulfing by Phagocytosis units.

#include "CaseName.h"
#include "DishFixture.h"

namespace petri::testing {
namespace {

// Spores are spawned with a record and a sex, then stepped past their grow-in with Run(14), since
// an ungrown spore does not fuse. Contacts and zones are mostly simulated by calling the handlers
// directly, and the tests then read the dead flag, the units in the dish and the DataCenter
// counters. Death and removal are separate: the flag is set first, and the object goes once its
// shrink is over.
class SporeTest : public DishFixture {
protected:
    // Health 40 at weakness 2 lasts 20 seconds, far longer than the runs here, so a spore does not
    // die of age unless a test lowers its health.
    UnitProperty SporeRecord(const std::string& id = "5") {
        UnitProperty up = TestDesign(id);
        up.splitType = Reproduction::Meiosis;
        up.healthPoint = 40.0f;
        up.weakness = 2.0f;
        up.maxSpeed = 2.0f;
        return up;
    }
};

TEST_F(SporeTest, CountsItselfWhileItExists) {
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    EXPECT_EQ(DataCenter::sporeCount, 1);
    engine::Destroy(&s->GetGameObject());
    // Destroy only marks the object. The frame that follows removes it, and the count drops then.
    Run(1);
    EXPECT_EQ(DataCenter::sporeCount, 0);
    DataCenter::sporeCount = 0;
    UnitSpore* t = SpawnSpore(SporeRecord(), true);
    // The counter is forced to 0 while a spore still lives, so removing that spore would take it
    // to -1 without a floor.
    DataCenter::sporeCount = 0;
    engine::Destroy(&t->GetGameObject());
    Run(1);
    EXPECT_EQ(DataCenter::sporeCount, 0) << "never below zero";
}

TEST_F(SporeTest, GrowsInThenLaunchesOneWayWithinItsTopSpeed) {
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    EXPECT_EQ(s->GetTransform().LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(s->IsInitialized());
    // 14 frames are about 0.23 seconds, enough for the grow-in to finish. Other tests use the same
    // wait.
    Run(14);
    ASSERT_TRUE(s->IsInitialized());
    const float scale = s->GetTransform().LocalScale().x;
    EXPECT_GE(scale, 0.1f);
    EXPECT_LE(scale, 0.3f);
    const Vec3 v = s->GetGameObject().GetComponent<engine::Rigidbody>()->GetVelocity();
    EXPECT_LE(glm::length(v), 2.0f + 1e-3f);
}

TEST_F(SporeTest, OppositeSexesFuseIntoOneUnitAtTheFirstSporesPlace) {
    UnitSpore* s = SpawnSpore(SporeRecord("5"), true, Vec3(1, 1, 0));
    UnitSpore* t = SpawnSpore(SporeRecord("6"), false, Vec3(1.2f, 1, 0));
    Run(14);
    // Launched spores drift, so the place is read just before the contact and not taken from the
    // spawn position.
    const Vec3 at = s->GetTransform().LocalPosition();
    engine::Collision c;
    c.gameObject = &t->GetGameObject();
    s->OnCollisionEnter(c);
    EXPECT_TRUE(s->unitProperty.dead && t->unitProperty.dead);
    // The second callback of the same contact finds itself dead.
    c.gameObject = &s->GetGameObject();
    // A contact is reported to both bodies. The dead flag set by the first call must stop the
    // second, or the pair would yield two units.
    t->OnCollisionEnter(c);
    const auto units = Units();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_NEAR(glm::distance(units[0]->GetTransform().LocalPosition(), at), 0.0f, 1e-4f);
    EXPECT_TRUE(units[0]->unitProperty.id == "5" || units[0]->unitProperty.id == "6");
    EXPECT_EQ(DataCenter::population, 1);
    // The dead spores are still counted while they shrink for 0.2 seconds, so the count reaches
    // zero only after these frames.
    Run(15);
    EXPECT_EQ(DataCenter::sporeCount, 0);
}

TEST_F(SporeTest, SameSexOrUngrownSporesDoNotFuse) {
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    UnitSpore* t = SpawnSpore(SporeRecord(), false, Vec3(0.3f, 0, 0));
    engine::Collision c;
    c.gameObject = &t->GetGameObject();
    s->OnCollisionEnter(c);
    EXPECT_FALSE(s->unitProperty.dead) << "still growing in";
    Run(14);
    // Both are grown by now, so equal sex is the one thing left that can prevent the fusion.
    t->unitProperty.sex = true;
    s->OnCollisionEnter(c);
    EXPECT_FALSE(s->unitProperty.dead || t->unitProperty.dead);
    EXPECT_TRUE(Units().empty());
}

TEST_F(SporeTest, FusionAtTheCapEndsBothSporesAndMakesNoUnit) {
    // With a cap of 0 even an empty dish is full. The spores are still used up, so reaching the
    // cap does not leave them waiting to fuse later.
    DataCenter::maxUnitCount = 0;
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    UnitSpore* t = SpawnSpore(SporeRecord(), false, Vec3(0.3f, 0, 0));
    Run(14);
    engine::Collision c;
    c.gameObject = &t->GetGameObject();
    s->OnCollisionEnter(c);
    EXPECT_TRUE(s->unitProperty.dead && t->unitProperty.dead);
    EXPECT_TRUE(Units().empty());
}

TEST_F(SporeTest, LifespanIsHealthOverWeakness) {
    UnitProperty up = SporeRecord();
    up.healthPoint = 2.0f;
    up.weakness = 2.0f;  // one second
    UnitSpore* s = SpawnSpore(up, true);
    // The handle turns false once the object is destroyed. The raw pointer would dangle, so it is
    // not used after the last run.
    engine::Handle<GameObject> handle(&s->GetGameObject());
    // Weakening starts after the grow-in: 54 frames beyond it are 0.9 seconds, just short of the
    // one-second life. Ten more make 64 frames, just past it.
    Run(14 + 54);
    EXPECT_FALSE(s->unitProperty.dead);
    Run(10);
    EXPECT_TRUE(s->unitProperty.dead);
    Run(14);
    EXPECT_FALSE(handle) << "destroyed when its 0.2 s shrink completes";
}

TEST_F(SporeTest, PausedSporeNeitherWeakensNorMovesAndResumesItsVelocities) {
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    Run(14);
    auto* body = s->GetGameObject().GetComponent<engine::Rigidbody>();
    body->SetVelocity(Vec3(0.5f, 0.25f, 0));
    DataCenter::gamePause = true;
    // One frame lets the spore notice the pause and stash its velocity. Health and position are
    // sampled after that, so the 60 paused frames must leave them exactly unchanged.
    Run(1);
    const Vec3 stashed = s->velocityBeforePause;
    const float hp = s->unitProperty.healthPoint;
    const Vec3 at = s->GetTransform().LocalPosition();
    Run(60);
    EXPECT_EQ(s->unitProperty.healthPoint, hp);
    EXPECT_EQ(s->GetTransform().LocalPosition(), at);
    DataCenter::gamePause = false;
    // Update is called directly so that the restored velocity can be read before a physics step
    // alters it.
    s->Update();
    EXPECT_EQ(body->GetVelocity(), stashed);
    EXPECT_NEAR(glm::distance(stashed, Vec3(0.5f, 0.25f, 0)), 0.0f, 1e-3f);
}

TEST_F(SporeTest, CleaningZoneEndsASporeOnlyWhileCleaningIsOn) {
    UnitSpore* s = SpawnSpore(SporeRecord(), true);
    GameObject* zone = GameObject::Create("Clean", &ground->GetTransform());
    auto* c = zone->AddComponent<engine::SphereCollider>();
    c->SetTrigger(true);
    s->OnTriggerEnter(*c);
    EXPECT_FALSE(s->unitProperty.dead);
    DataCenter::CleanOn = true;
    s->OnTriggerEnter(*c);
    EXPECT_TRUE(s->unitProperty.dead);
}

// One engulfing attempt: the spore's traits that decide it, and whether it should succeed. The
// hunter is the same in every case.
struct EngulfSporeCase {
    const char* what;
    std::string sporeId;
    UnitSignal smell;
    float sporeEnergy;
    bool engulfed;
};

void PrintTo(const EngulfSporeCase& c, std::ostream* os) { *os << c.what; }

class EngulfSporeTest : public SporeTest, public ::testing::WithParamInterface<EngulfSporeCase> {};

TEST_P(EngulfSporeTest, PhagocyteEngulfsOnlyForeignSporesOfTheSignalItHunts) {
    const EngulfSporeCase c = GetParam();
    UnitProperty h = TestDesign("1");
    h.attackType = Interaction::Phagocytosis;
    h.huntType = UnitSignal::Zeta;
    h.size = 0.8f;
    h.maturityAge = 100.0f;
    MicroBehaviour* hunter = SpawnLive(h, Vec3(-1, 0, 0));
    hunter->unitProperty.energy = 30.0f;
    UnitProperty sp = SporeRecord(c.sporeId);
    sp.smellType = c.smell;
    sp.size = 0.3f;
    sp.energy = c.sporeEnergy;
    UnitSpore* s = SpawnSpore(sp, true, Vec3(1, 0, 0));
    Run(1);
    // The spore is two units away, so the call is made directly and does not wait for a contact.
    hunter->EngulfSpore(s);
    // Being engulfed shows as a change of parent: the spore is attached to the hunter. A refused
    // spore must stay where it was.
    EXPECT_EQ(s->GetTransform().Parent() == &hunter->GetTransform(), c.engulfed) << c.what;
    if (c.engulfed) {
        // The energy is credited at once, 30 + 20 = 50, while the spore ends only after its move.
        // 20 frames, about 0.33 seconds, cover that move.
        EXPECT_FLOAT_EQ(hunter->unitProperty.energy, 30.0f + c.sporeEnergy);
        Run(20);
        EXPECT_TRUE(s->unitProperty.dead) << "ended after its 0.3 s move";
    }
}

// Each refused case differs from the accepted one in a single property, so a failure points at one
// rule. The energy case holds 60 against the hunter's 30. CaseName is applied because the
// descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngulfSporeTest,
    ::testing::Values(EngulfSporeCase{"foreign and hunted", "9", UnitSignal::Zeta, 20, true},
                      EngulfSporeCase{"own design", "1", UnitSignal::Zeta, 20, false},
                      EngulfSporeCase{"not hunted", "9", UnitSignal::Beta, 20, false},
                      EngulfSporeCase{"twice the energy", "9", UnitSignal::Zeta, 60, false}),
    [](const auto& info) { return petri::testing::CaseName(info.param.what); });

}  // namespace
}  // namespace petri::testing
