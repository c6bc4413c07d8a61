// Trigger enter and exit, and colliders that leave the world (disabled, inactive,
// destroyed) without further events.

#include <algorithm>

#include "PhysicsTestSupport.h"

namespace petri::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerTest : public PhysicsTest {};

// The journal gathers the events of both objects in one list, so this checks the order between
// them as well as what each hears. It is read twice during one flight, once with the ball inside
// and once after it has left.
TEST_F(TriggerTest, BodyPassingThroughStaticTriggerEntersAndExitsOnce) {
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    GameObject* ball = Ball("Ball", Vec3(-3, 0, 0), 0.25f);
    Body(ball).SetVelocity(Vec3(4, 0, 0));
    // The first look must fall while the ball is still inside the zone, or the exits would already
    // be in the journal.
    Frames(30);
    // The collider made first hears first.
    EXPECT_THAT(journal, ElementsAre("Zone:enter:Ball", "Ball:enter:Zone"));
    // The journal is not cleared between the looks, so the longer list also shows that crossing
    // the zone gave no second enter.
    Frames(60);
    EXPECT_THAT(journal, ElementsAre("Zone:enter:Ball", "Ball:enter:Zone", "Zone:exit:Ball",
                                     "Ball:exit:Zone"));
    // A trigger does not stop or deflect the body.
    EXPECT_NEAR(Body(ball).GetVelocity().x, 4.0f, 1e-4f);
    // Overlapping a trigger is heard as enter and exit only; nothing is recorded as a contact.
    EXPECT_TRUE(Rec(ball).contacts.empty());
    (void)zone;
}

// Neither object has a velocity here. The only motion is the zone's position being set, so the
// overlap has to be noticed from a changed transform.
TEST_F(TriggerTest, TriggerMovedByCodeFindsRestingBody) {
    GameObject* ball = Ball("Ball", Vec3(5, 0, 0));
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(1, 1, 1), true);
    Frames(5);
    // The two start 5 units apart. An empty journal here means that the enter below comes from the
    // move.
    EXPECT_THAT(journal, IsEmpty());
    zone->GetTransform().SetLocalPosition(Vec3(5, 0, 0));
    Frames(2);
    EXPECT_THAT(Rec(ball).enters, ElementsAre("Zone"));
    zone->GetTransform().SetLocalPosition(Vec3(-5, 0, 0));
    Frames(2);
    EXPECT_THAT(Rec(ball).exits, ElementsAre("Zone"));
}

// The ball is placed by its transform rather than by velocity, in one jump from x = 3 to x = 0.2,
// well inside the zone. The enter must come without any motion in between.
TEST_F(TriggerTest, KinematicBodyEntersStaticTrigger) {
    Box("Zone", Vec3(0, 0, 0), Vec3(1, 1, 1), true);
    GameObject* k = Ball("K", Vec3(3, 0, 0), 0.2f);
    Body(k).SetIsKinematic(true);
    Frames(3);
    k->GetTransform().SetLocalPosition(Vec3(0.2f, 0, 0));
    Frames(3);
    EXPECT_THAT(Rec(k).enters, ElementsAre("Zone"));
}

// Here the trigger is on the moving body and the wall is solid. One side being a trigger is enough
// to let them overlap, and both sides still hear the enter.
TEST_F(TriggerTest, TriggerOnBodyMovesWithIt) {
    GameObject* wall = Box("Wall", Vec3(3, 0, 0), Vec3(1, 4, 4));
    GameObject* probe = Ball("Probe", Vec3(0, 0, 0), 0.3f);
    probe->GetComponent<Collider>()->SetTrigger(true);
    Body(probe).SetVelocity(Vec3(5, 0, 0));
    Frames(40);
    EXPECT_THAT(Rec(wall).enters, ElementsAre("Probe"));
    EXPECT_THAT(Rec(probe).enters, ElementsAre("Wall"));
    EXPECT_GT(probe->GetTransform().Position().x, 3.0f);  // passed through
}

// How a body inside a trigger can leave the world; none of them produces an exit.
struct Removal {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Called with the ball while it is inside the zone.
    std::function<void(GameObject*)> apply;
};

// GoogleTest finds this by argument lookup, so it has to stay in Removal's namespace. Failures
// then show the way of leaving instead of raw bytes.
void PrintTo(const Removal& c, std::ostream* os) { *os << c.name; }

// PhysicsTest already is a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class TriggerRemovalTest : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemovalTest, BodyLeavingTheWorldInsideATriggerGivesNoExit) {
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0), 0.25f);
    Frames(3);
    // The ball must be known to be inside first, otherwise the empty list of exits below would
    // prove nothing.
    ASSERT_THAT(Rec(zone).enters, ElementsAre("Ball"));
    GetParam().apply(ball);
    Frames(5);
    EXPECT_THAT(Rec(zone).exits, IsEmpty());
    // Still a single enter: the ball's leaving must not make the zone report it again either.
    EXPECT_THAT(Rec(zone).enters, ElementsAre("Ball"));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), 1.0f).size() == 1);  // only the zone
}

// The last case differs from the others: the object stays alive, active and enabled, and only its
// scale of zero takes it out of the world.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerRemovalTest,
    ::testing::Values(Removal{"DisabledCollider",
                              [](GameObject* g) {
                                  g->GetComponent<Collider>()->SetEnabled(false);
                              }},
                      Removal{"InactiveObject", [](GameObject* g) { g->SetActive(false); }},
                      Removal{"DestroyedObject", [](GameObject* g) { Destroy(g); }},
                      Removal{"ShrunkToNothing",
                              [](GameObject* g) { g->GetTransform().SetLocalScale(Vec3(0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Since switching off gives no exit, a listener can hear two enters in a row for the same body.
// Enters and exits need not pair up.
TEST_F(TriggerTest, ReEnabledColliderEntersAgain) {
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0), 0.25f);
    Frames(3);
    ball->GetComponent<Collider>()->SetEnabled(false);
    // Frames run with the ball switched off, so the world steps without it before it comes back.
    Frames(3);
    ball->GetComponent<Collider>()->SetEnabled(true);
    Frames(3);
    EXPECT_THAT(Rec(zone).enters, ElementsAre("Ball", "Ball"));
    EXPECT_THAT(Rec(zone).exits, IsEmpty());
}

// A zone holding many bodies while they switch off and on again, round after round:
// each switch-off forgets exactly that body's pair (no exit), and each body that comes
// back enters exactly once more.
TEST_F(TriggerTest, CrowdedZoneForgetsExactlyTheBodiesThatLeave) {
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 24; ++i) {
        // Six columns and four rows, 0.6 apart. Ball 7 has column 1 and row 1, so it sits at
        // (-0.9, -0.4). With a radius of 0.1 no two balls touch, and all of them lie inside the
        // zone.
        const Vec3 at(-1.5f + 0.6f * static_cast<float>(i % 6),
                      -1.0f + 0.6f * static_cast<float>(i / 6), 0.0f);
        balls.push_back(Ball("Ball" + std::to_string(i), at, 0.1f));
    }
    Frames(3);
    ASSERT_EQ(Rec(zone).enters.size(), 24u);
    // The expected number of enters for each ball. It starts at 1 for the enter just checked.
    std::vector<int> entersOf(24, 1);
    auto setOn = [&](auto pick, bool on) {
        for (int i = 0; i < 24; ++i) {
            Collider* c = balls[i]->GetComponent<Collider>();
            // Balls already in the wanted state are skipped, so a ball's count rises only on a
            // real change from off to on.
            if (!pick(i) || c->IsEnabled() == on) continue;
            c->SetEnabled(on);
            if (on) ++entersOf[i];
        }
        Frames(2);
    };
    // The rounds overlap on purpose, so balls go through different histories. Ball 9 goes off in
    // round one, is already off in round three, comes back alone in round four, then goes off and
    // on with all the others: 3 enters. Ball 0 comes back in rounds two, six and eight: 4 enters.
    setOn([](int i) { return i % 3 == 0; }, false);
    setOn([](int i) { return i % 6 == 0; }, true);
    setOn([](int i) { return i % 4 == 1; }, false);
    setOn([](int i) { return i == 9; }, true);
    setOn([](int) { return true; }, false);
    setOn([](int) { return true; }, true);
    setOn([](int i) { return i % 2 == 0; }, false);
    setOn([](int) { return true; }, true);
    EXPECT_THAT(Rec(zone).exits, IsEmpty());
    // Counted by name, so an enter credited to the wrong ball shows even when the total is right.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(std::count(Rec(zone).enters.begin(), Rec(zone).enters.end(), balls[i]->GetName()),
                  entersOf[i])
            << balls[i]->GetName();
}

TEST_F(TriggerTest, ObjectDestroyedDuringFixedUpdateTakesNoPartInThatStep) {
    struct Killer : Component {
        Handle<GameObject> victim;
        void FixedUpdate() override {
            // Runs on each fixed step, so it does nothing once the handle gives no object.
            if (GameObject* v = victim.Get()) Destroy(v);
        }
    };
    // The ball starts inside the zone, which in the tests above leads to an enter. An empty
    // journal therefore means it was gone before the step looked for overlaps.
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0), 0.25f);
    GameObject* killer = GameObject::Create("Killer");
    Killer* k = killer->AddComponent<Killer>();
    k->victim = ball;
    Frames(1);
    Frames(5);
    EXPECT_THAT(journal, IsEmpty());
    (void)zone;
}

// No frame is run in this test: switching off, deactivating and destroying must show in queries at
// once.
TEST_F(TriggerTest, DisabledColliderAndInactiveObjectAreNotFoundByQueries) {
    GameObject* a = Ball("A", Vec3(0, 0, 0), 0.5f, false);
    GameObject* b = Ball("B", Vec3(1, 0, 0), 0.5f, false);
    GameObject* c = Ball("C", Vec3(2, 0, 0), 0.5f, false);
    a->GetComponent<Collider>()->SetEnabled(false);
    b->SetActive(false);
    // The sphere reaches from x = -1 to x = 3 and so covers all three centres. Only the state of A
    // and B can keep them out.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(1, 0, 0), 2.0f)), ElementsAre("C"));
    Destroy(c);
    EXPECT_THAT(Physics::OverlapSphere(Vec3(1, 0, 0), 2.0f), IsEmpty());
    // The ray runs along the x axis through all three centres, so any ball still in the world
    // would be hit.
    EXPECT_FALSE(Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0)).has_value());
}

}  // namespace
}  // namespace petri::engine::test

namespace petri::engine::test {
namespace {

// A zone carried away by code (the player dragging the light) must tell every resting body
// it held that it has gone, even when nothing else in the world moves.
TEST_F(TriggerTest, TriggerMovedAwayFromRestingBodiesGivesEachAnExit) {
    // The balls sit at x = -1.2, -0.4, 0.4 and 1.2 with radius 0.2, so they do not touch each
    // other and only the zone can give them events.
    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(Ball("Ball" + std::to_string(i), Vec3(-1.2f + 0.8f * i, 0, 0), 0.2f));
    Frames(5);
    for (GameObject* b : balls) ASSERT_THAT(Rec(b).enters, ElementsAre("Zone"));
    // One jump takes the zone clear of all four balls, so several pairs end in the same step and
    // each ball must hear its own exit.
    zone->GetTransform().SetLocalPosition(Vec3(20, 0, 0));
    Frames(5);
    for (GameObject* b : balls) EXPECT_THAT(Rec(b).exits, ElementsAre("Zone")) << b->GetName();
    zone->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
    Frames(5);
    for (GameObject* b : balls)
        EXPECT_THAT(Rec(b).enters, ElementsAre("Zone", "Zone")) << "back over them: enters again";
}

}  // namespace
}  // namespace petri::engine::test
