// Contacts between units: attacks with and without immunity, engulfing and its energy
// rule, messages within a design and mating.

#include "CaseName.h"
#include "DishFixture.h"

namespace petri::testing {
namespace {

// Once MakePair is done, the tests call HandleTouchEvent by hand instead of waiting for a physics
// contact, so each one decides which side acts, how often and in what order. Frames run only where
// a delayed effect is awaited.
class ContactTest : public DishFixture {
protected:
    // A hunter of design "1" that hunts Gamma and a prey of design "2" that smells of it,
    // side by side and at rest.
    void MakePair(Interaction attack, float preyImmunity) {
        UnitProperty h = TestDesign("1");
        h.attackType = attack;
        h.huntType = UnitSignal::Gamma;
        // A unit's age starts within half its maturity age, here at most 50, so neither unit
        // matures or splits in the second or so that these tests last.
        h.maturityAge = 100.0f;
        UnitProperty p = TestDesign("2");
        p.smellType = UnitSignal::Gamma;
        p.immunity = preyImmunity;
        p.maturityAge = 100.0f;
        hunter = SpawnLive(h, Vec3(-2, 0, 0));
        prey = SpawnLive(p, Vec3(2, 0, 0));
        // Both units are stopped only now because spawning the prey runs 14 more frames, in which
        // the hunter already drifts. At up to 3 units per second it covers about 0.7 of the gap of
        // 4, so they have not touched.
        Body(hunter)->SetVelocity(Vec3(0.0f));
        Body(prey)->SetVelocity(Vec3(0.0f));
    }
    MicroBehaviour* hunter = nullptr;
    MicroBehaviour* prey = nullptr;
};

TEST_F(ContactTest, UnitsOfOneDesignNeverAttackEachOtherWhateverTheirSignals) {
    MakePair(Interaction::Destruction, 0.0f);
    // Gamma still meets Gamma and immunity is 0, so the shared id alone has to hold the attack
    // back.
    prey->unitProperty.id = "1";
    const float hp = prey->unitProperty.healthPoint;
    hunter->HandleTouchEvent(prey);
    EXPECT_EQ(prey->unitProperty.healthPoint, hp);
}

// One row of the attack table. Immunity is 0 or 100, the two ends of the range, so that the
// outcome does not hang on a random draw.
struct AttackCase {
    const char* what;
    Interaction attack;
    float immunity;
    bool lands;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AttackCase. Without it a failure prints the raw bytes of the row.
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.what; }

class AttackTest : public ContactTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTest, LandsUnlessTheTargetIsImmune) {
    const AttackCase c = GetParam();
    MakePair(c.attack, c.immunity);
    // The type changes after the spawn, so the unit keeps the bacteria body and only its record
    // says virus.
    if (c.attack == Interaction::DNADamage) hunter->unitProperty.type = UnitType::Virus;
    hunter->unitProperty.size = 0.8f;  // large enough to engulf
    // Prey with twice the hunter's energy would be drained and not swallowed. Equal energy keeps
    // the engulfing rows on the swallowing side of that rule.
    prey->unitProperty.energy = hunter->unitProperty.energy;
    const UnitProperty before = prey->unitProperty;
    // A hit that lands needs one contact, while an immune target has to withstand all twenty. The
    // repeats must also leave an infected or engulfed prey in that state.
    for (int i = 0; i < 20; ++i) hunter->HandleTouchEvent(prey);
    const UnitProperty& after = prey->unitProperty;
    bool changed = false;
    // Each kind of attack leaves a different trace on the prey, so each has its own test for
    // having landed. No frame has run since the contacts, hence no dose has been used up yet.
    switch (c.attack) {
        case Interaction::Destruction:
            changed = after.healthPoint < before.healthPoint;
            break;
        case Interaction::Toxin:
            changed = !prey->toxicValueList.empty() && after.infected;
            break;
        case Interaction::DNADamage:
            changed = after.isHost;
            break;
        case Interaction::Phagocytosis:
            changed = prey->GetTransform().Parent() == &hunter->GetTransform();
            break;
        default:
            break;
    }
    EXPECT_EQ(changed, c.lands) << c.what;
}

// Every attack appears twice, once without immunity and once with 100. The labels hold blanks,
// which test names may not, so they pass through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Immunity, AttackTest,
    ::testing::Values(AttackCase{"destruction", Interaction::Destruction, 0, true},
                      AttackCase{"destruction immune", Interaction::Destruction, 100, false},
                      AttackCase{"toxin", Interaction::Toxin, 0, true},
                      AttackCase{"toxin immune", Interaction::Toxin, 100, false},
                      AttackCase{"infection", Interaction::DNADamage, 0, true},
                      AttackCase{"infection immune", Interaction::DNADamage, 100, false},
                      AttackCase{"engulf", Interaction::Phagocytosis, 0, true},
                      AttackCase{"engulf immune", Interaction::Phagocytosis, 100, false}),
    [](const auto& info) { return petri::testing::CaseName(info.param.what); });

TEST_F(ContactTest, DestructionFloorsHealthAtZeroAndTheVictimDiesInItsNextFrame) {
    MakePair(Interaction::Destruction, 0.0f);
    // The hunter's attack of 30 would take 10 down to -20, so the exact 0 below shows the floor.
    prey->unitProperty.healthPoint = 10.0f;
    hunter->HandleTouchEvent(prey);
    EXPECT_EQ(prey->unitProperty.healthPoint, 0.0f);
    // The hit itself just lowers health. Death is decided when the victim's own frame finds the
    // health at zero, so one frame has to run first.
    EXPECT_FALSE(prey->unitProperty.dead);
    Run(1);
    EXPECT_TRUE(prey->unitProperty.dead);
}

TEST_F(ContactTest, TwoToxinHitsQueueTwoDosesAndTintTheVictim) {
    MakePair(Interaction::Toxin, 0.0f);
    hunter->HandleTouchEvent(prey);
    hunter->HandleTouchEvent(prey);
    // Fatal on failure, because the next lines index both lists. A dose is one entry in
    // toxicValueList and one at the same index in toxicTimeList.
    ASSERT_EQ(prey->toxicValueList.size(), 2u);
    EXPECT_EQ(prey->toxicValueList[0], hunter->unitProperty.poisoningPoint);
    EXPECT_EQ(prey->toxicTimeList[1], hunter->unitProperty.poisoningTime);
    const auto& model = prey->GetUnitModel()->GetComponent<UnitItem>()->modelList;
    auto* renderer = model.front()->GetComponent<engine::MeshRenderer>();
    // No frame has run since the hits, so this tint is immediate, unlike the one-second fade of
    // TintColor.
    EXPECT_EQ(renderer->GetMaterial()->GetColor(), DataCenter::virusColor);
}

TEST_F(ContactTest, PairThatHuntsEachOtherAttacksBothWaysAtOneContact) {
    MakePair(Interaction::Destruction, 0.0f);
    prey->unitProperty.attackType = Interaction::Destruction;
    // The hunter smells of Beta, the default of TestDesign, so the prey now hunts it in return. A
    // contact calls both sides, hence the two calls below.
    prey->unitProperty.huntType = hunter->unitProperty.smellType;
    const float hp1 = hunter->unitProperty.healthPoint;
    const float hp2 = prey->unitProperty.healthPoint;
    hunter->HandleTouchEvent(prey);
    prey->HandleTouchEvent(hunter);
    EXPECT_LT(hunter->unitProperty.healthPoint, hp1);
    EXPECT_LT(prey->unitProperty.healthPoint, hp2);
}

TEST_F(ContactTest, OpsoninLeavesTheTargetsSignalAsItWas) {
    MakePair(Interaction::Opsonin, 0.0f);
    hunter->HandleTouchEvent(prey);
    EXPECT_EQ(prey->unitProperty.smellType, UnitSignal::Gamma);
}

TEST_F(ContactTest, InfectionMakesAHostAndTheVirusVanishesWithinHalfASecond) {
    MakePair(Interaction::DNADamage, 0.0f);
    hunter->unitProperty.type = UnitType::Virus;
    // The handle turns empty when the object is destroyed. The plain hunter pointer dangles from
    // then on and must not be read after the second wait.
    engine::Handle<GameObject> virus(&hunter->GetGameObject());
    hunter->HandleTouchEvent(prey);
    EXPECT_TRUE(prey->unitProperty.isHost);
    EXPECT_TRUE(prey->unitProperty.infected);
    // The host keeps the virus's design, here id 1, which is what it releases when it dies.
    EXPECT_EQ(prey->GetOtherProperty().id, std::optional<std::string>("1"));
    // The virus leaves the physics at once, so it can neither be pushed nor touch another unit
    // while it fades.
    EXPECT_TRUE(Body(hunter)->GetIsKinematic());
    EXPECT_FALSE(hunter->GetGameObject().GetComponent<engine::Collider>()->IsEnabled());
    // 32 frames are 0.53 s, just past the half second until its death. The next 32 pass the
    // further half second until the object is gone.
    Run(32);
    EXPECT_TRUE(hunter->unitProperty.dead);
    Run(32);
    EXPECT_FALSE(virus);
}

TEST_F(ContactTest, VirusThatWasResistedSurvivesAndTriesAgainAtTheNextContact) {
    MakePair(Interaction::DNADamage, 50.0f);
    hunter->unitProperty.type = UnitType::Virus;
    int contacts = 0;
    // The limit ends the loop should the infection never land. Immunity 50 leaves each try to
    // chance, and the fixed seed in the fixture's SetUp makes the number of tries repeatable.
    while (!prey->unitProperty.isHost && contacts < 100) {
        hunter->HandleTouchEvent(prey);
        ++contacts;
        if (!prey->unitProperty.isHost) {
            EXPECT_FALSE(hunter->unitProperty.dead);
            EXPECT_TRUE(hunter->GetGameObject().GetComponent<engine::Collider>()->IsEnabled());
        }
    }
    EXPECT_TRUE(prey->unitProperty.isHost);
    EXPECT_GT(contacts, 1) << "with this seed the first try is resisted";
}

TEST_F(ContactTest, VirusDoesNotInfectAnotherVirusAndAHostVirusInfectsNobody) {
    MakePair(Interaction::DNADamage, 0.0f);
    hunter->unitProperty.type = UnitType::Virus;
    prey->unitProperty.type = UnitType::Virus;
    hunter->HandleTouchEvent(prey);
    EXPECT_FALSE(prey->unitProperty.isHost);
    // The target is a plain cell again, so nothing but the hunter's own host state can stop the
    // second try.
    prey->unitProperty.type = UnitType::Cell;
    hunter->unitProperty.isHost = true;
    hunter->HandleTouchEvent(prey);
    EXPECT_FALSE(prey->unitProperty.isHost);
}

TEST_F(ContactTest, EngulferNoLargerThanItsPreyDoesNothing) {
    MakePair(Interaction::Phagocytosis, 0.0f);
    // Equal size is the edge of the rule: the engulfer has to be strictly larger.
    hunter->unitProperty.size = prey->unitProperty.size;
    const float e = prey->unitProperty.energy;
    hunter->HandleTouchEvent(prey);
    EXPECT_EQ(prey->unitProperty.energy, e);
    EXPECT_NE(prey->GetTransform().Parent(), &hunter->GetTransform());
}

TEST_F(ContactTest, PreyWithTwiceTheEnergyIsOnlyDrainedEvenWhenImmune) {
    MakePair(Interaction::Phagocytosis, 100.0f);
    hunter->unitProperty.size = 0.8f;
    hunter->unitProperty.energy = 20.0f;
    // Exactly twice the hunter's energy, so the draining rule includes the edge. The prey falls
    // from 40 to 20 and the hunter stays at 20: what is drained does not reach it.
    prey->unitProperty.energy = 40.0f;
    hunter->HandleTouchEvent(prey);
    EXPECT_FLOAT_EQ(prey->unitProperty.energy, 20.0f);
    EXPECT_FLOAT_EQ(hunter->unitProperty.energy, 20.0f);
    EXPECT_NE(prey->GetTransform().Parent(), &hunter->GetTransform());
}

TEST_F(ContactTest, EngulfedPreyGivesItsEnergyIsCarriedInAndDiesAfterOneSecond) {
    MakePair(Interaction::Phagocytosis, 0.0f);
    hunter->unitProperty.size = 0.8f;
    hunter->unitProperty.energy = 30.0f;
    // Below twice the hunter's 30, so the prey is swallowed and all 50 pass over: 30 + 50 = 80.
    prey->unitProperty.energy = 50.0f;
    hunter->HandleTouchEvent(prey);
    EXPECT_FLOAT_EQ(hunter->unitProperty.energy, 80.0f) << "not capped until metabolism";
    EXPECT_EQ(prey->GetTransform().Parent(), &hunter->GetTransform());
    EXPECT_TRUE(Body(prey)->GetIsKinematic());
    // Half a second, the middle of the way in. With the 32 frames that follow it makes 62, or 1.03
    // s, just past the end of the one-second pull.
    Run(30);
    EXPECT_FALSE(prey->unitProperty.dead) << "still alive on its way in";
    Run(32);
    EXPECT_TRUE(prey->unitProperty.dead);
    // The local position is relative to the engulfer, so zero means that the prey has reached its
    // centre.
    EXPECT_NEAR(glm::length(prey->GetTransform().LocalPosition()), 0.0f, 1e-4f);
}

TEST_F(ContactTest, EngulfedHostReleasesItsVirusInTheDishNotInsideTheEngulfer) {
    MakePair(Interaction::Phagocytosis, 0.0f);
    hunter->unitProperty.size = 0.8f;
    UnitProperty virus = TestDesign("77");
    virus.type = UnitType::Virus;
    prey->unitProperty.isHost = true;
    prey->SetOtherProperty(virus);
    hunter->HandleTouchEvent(prey);
    // 61 frames are just over the second after which the engulfed host dies. Stopping so soon
    // leaves the newborn virus little time to drift away.
    Run(61);
    bool released = false;
    // Units() walks the direct children of ground, so a virus left inside the engulfer would not
    // be found and released would stay false.
    for (MicroBehaviour* mb : Units())
        if (mb->unitProperty.id == "77") {
            released = true;
            EXPECT_EQ(mb->GetTransform().Parent(), &ground->GetTransform());
            // Where the engulfer (and the host inside it) is, not near the dish's centre.
            EXPECT_LT(glm::distance(mb->GetTransform().LocalPosition(),
                                    hunter->GetTransform().LocalPosition()),
                      0.5f);
        }
    EXPECT_TRUE(released);
}

// ---- messages ----

struct MessageCase {
    Messaging message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << EnumName(c.message); }

// Both units share design 3, which rules out attacks, and the receiver hunts the Eta that the
// sender smells of. The receiver's HandleTouchEvent is the call that passes the message.
class MessageTest : public DishFixture, public ::testing::WithParamInterface<MessageCase> {
protected:
    void SetUp() override {
        // The base goes first, since it builds the scene that SpawnLive places the units in.
        DishFixture::SetUp();
        UnitProperty up = TestDesign("3");
        up.maturityAge = 100.0f;
        up.smellType = UnitSignal::Alpha;
        up.huntType = UnitSignal::Eta;
        receiver = SpawnLive(up, Vec3(-2, 0, 0));
        up.messageType = GetParam().message;
        up.smellType = UnitSignal::Eta;
        sender = SpawnLive(up, Vec3(2, 0, 0));
        // Both flags have to be set for a message to arrive; the second test below clears them one
        // at a time.
        receiver->unitProperty.speak = true;
        receiver->unitProperty.infected = true;
        // A speed of 1 lies between rest and the top speed of 3, so both a push to full speed and
        // a stop show up.
        Body(receiver)->SetVelocity(Vec3(1, 0, 0));
    }
    MicroBehaviour* receiver = nullptr;
    MicroBehaviour* sender = nullptr;
};

TEST_P(MessageTest, ReceiverTakesTheSendersMessage) {
    // A copy, because the record itself changes in the contact.
    const UnitProperty before = receiver->unitProperty;
    receiver->HandleTouchEvent(sender);
    const UnitProperty& r = receiver->unitProperty;
    const Vec3 v = Body(receiver)->GetVelocity();
    switch (GetParam().message) {
        case Messaging::Acceleration:
            EXPECT_NEAR(glm::length(v), before.maxSpeed, 1e-4f);
            break;
        case Messaging::Alternation:
            EXPECT_LT(static_cast<int>(r.smellType), static_cast<int>(UnitSignal::Eta))
                << "a neighbour of the sender's last signal";
            break;
        case Messaging::Deterrent:
            EXPECT_EQ(v, Vec3(0.0f));
            break;
        case Messaging::Pyroptosis:
            // The sender's energy is read after its death, so it has to remain on the record.
            EXPECT_FLOAT_EQ(r.energy, before.energy + sender->unitProperty.energy);
            EXPECT_TRUE(sender->unitProperty.dead);
            break;
        case Messaging::Stimulation:
            EXPECT_FLOAT_EQ(r.maturityAge, 50.0f);
            break;
        case Messaging::None:
            // The whole record is compared, so a sender without a message may not change a single
            // trait.
            EXPECT_EQ(r, before);
            break;
    }
}

TEST_P(MessageTest, NothingArrivesUnlessTheReceiverSpeaksAndIsInfected) {
    receiver->unitProperty.speak = false;
    const UnitProperty before = receiver->unitProperty;
    receiver->HandleTouchEvent(sender);
    EXPECT_EQ(receiver->unitProperty, before);
    EXPECT_FALSE(sender->unitProperty.dead);
    receiver->unitProperty.speak = true;
    receiver->unitProperty.infected = false;
    receiver->HandleTouchEvent(sender);
    EXPECT_FALSE(sender->unitProperty.dead);
    // The flags were set by hand since the copy was taken, so the whole record no longer matches
    // it. Maturity age and the sender's life stand for the effects instead.
    EXPECT_EQ(receiver->unitProperty.maturityAge, before.maturityAge);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTest,
    ::testing::Values(MessageCase{Messaging::Acceleration}, MessageCase{Messaging::Alternation},
                      MessageCase{Messaging::Deterrent}, MessageCase{Messaging::Pyroptosis},
                      MessageCase{Messaging::Stimulation}, MessageCase{Messaging::None}),
    [](const auto& info) { return EnumName(info.param.message); });

// ---- mating ----

class MatingTest : public DishFixture {
protected:
    void SetUp() override {
        DishFixture::SetUp();
        UnitProperty up = TestDesign("4");
        up.splitType = Reproduction::Recombination;
        up.initialEnergy = 100.0f;
        up.maturityAge = 100.0f;
        a = SpawnLive(up, Vec3(-1, 0, 0));
        b = SpawnLive(up, Vec3(1, 0, 0));
        for (MicroBehaviour* mb : {a, b}) {
            // Maturity is set by hand because the units are far below the maturity age of 100.
            // Equal age and energy give neither partner precedence, and both are set after the
            // spawn, which draws the age at random.
            mb->unitProperty.maturity = true;
            mb->unitProperty.age = 30.0f;
            mb->unitProperty.energy = 100.0f;
            Body(mb)->SetVelocity(Vec3(0.0f));
        }
    }
    MicroBehaviour* a = nullptr;
    MicroBehaviour* b = nullptr;
};

TEST_F(MatingTest, TwoMaturePartnersOfEqualAgeMakeOneOffspringBetweenThemAndBothDie) {
    const Vec3 mid = (a->GetTransform().LocalPosition() + b->GetTransform().LocalPosition()) * 0.5f;
    a->HandleTouchEvent(b);
    b->HandleTouchEvent(a);  // the second callback of the contact finds both leaving
    EXPECT_TRUE(a->unitProperty.dead && b->unitProperty.dead);
    std::vector<MicroBehaviour*> young;
    // The dead parents still shrink in the dish and are listed by Units(), so they are left out of
    // the count.
    for (MicroBehaviour* mb : Units())
        if (mb != a && mb != b) young.push_back(mb);
    ASSERT_EQ(young.size(), 1u);
    EXPECT_NEAR(glm::distance(young[0]->GetTransform().LocalPosition(), mid), 0.0f, 1e-4f);
}

TEST_F(MatingTest, OnlyTheOlderPartnerMates) {
    // With ages 10 and 30, a's own call does nothing and b's call brings about the mating.
    a->unitProperty.age = 10.0f;
    a->HandleTouchEvent(b);
    EXPECT_FALSE(a->unitProperty.endLife);
    b->HandleTouchEvent(a);
    EXPECT_TRUE(b->unitProperty.endLife);
}

TEST_F(MatingTest, NoMatingAtThePopulationCap) {
    // The two partners already fill the dish, so there is no room for an offspring.
    DataCenter::maxUnitCount = 2;
    a->HandleTouchEvent(b);
    EXPECT_FALSE(a->unitProperty.endLife || b->unitProperty.dead);
    EXPECT_EQ(Units().size(), 2u);
}

TEST_F(MatingTest, UnitsMeetingInTheDishReachTheirContactRoutineThroughPhysics) {
    a->GetTransform().SetLocalPosition(Vec3(-0.6f, 0, 0));
    b->GetTransform().SetLocalPosition(Vec3(0.6f, 0, 0));
    Body(a)->SetVelocity(Vec3(2, 0, 0));
    Body(b)->SetVelocity(Vec3(-2, 0, 0));
    // The centres are 1.2 apart and close at 4 per second, so they meet within 0.3 s. Half a
    // second also ends before the dead parents are removed, so both can still be read.
    Run(30);
    EXPECT_TRUE(a->unitProperty.dead && b->unitProperty.dead);
    // Both parents, still shrinking, and at least one offspring.
    EXPECT_GE(Units().size(), 3u);
}

}  // namespace
}  // namespace petri::testing
