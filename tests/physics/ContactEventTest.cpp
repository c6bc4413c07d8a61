// Contact-begin events: once per new touching pair, to both bodies, in a stable order.

#include "PhysicsTestSupport.h"

namespace petri::engine::test {
namespace {

using ::testing::ElementsAre;

// Brings pairs of objects into touch and checks which contact events arrive, how often and in what
// order. A Recorder on each object stores its own contacts and also appends a line to the shared
// journal, so the journal shows the order across objects while the per-object lists hold the
// details. A pair counts as touching from its first contact until it separates, and many tests run
// extra frames just to show that no second event comes.
class ContactEventTest : public PhysicsTest {};

TEST_F(ContactEventTest, HeadOnPairIsReportedOnceToBothInCreationOrder) {
    GameObject* a = Ball("A", Vec3(-2, 0, 0));
    GameObject* b = Ball("B", Vec3(2, 0, 0));
    Body(a).SetVelocity(Vec3(3, 0, 0));
    Body(b).SetVelocity(Vec3(-3, 0, 0));
    // The surfaces start 3 units apart and close at 6 units/s, so the balls meet after about 30
    // frames. The other 60 would reveal a repeated event.
    Frames(90);

    EXPECT_THAT(journal, ElementsAre("A:contact:B", "B:contact:A"));
    const Collision& forA = Rec(a).contacts.at(0);
    EXPECT_EQ(forA.gameObject, b);
    EXPECT_EQ(forA.rigidbody, &Body(b));
    EXPECT_EQ(forA.collider, b->GetComponent<Collider>());
    // The normal points from the other body towards the receiver.
    EXPECT_LT(forA.normal.x, -0.9f);
    // The second half of the event is mirrored: both the normal and the relative velocity change
    // sign, as the latter is the other body's velocity minus the receiver's own.
    EXPECT_GT(Rec(b).contacts.at(0).normal.x, 0.9f);
    EXPECT_NEAR(forA.point.x, 0.0f, 0.1f);
    // Measured as they met, not after the solver stopped them.
    EXPECT_NEAR(forA.relativeVelocity.x, -6.0f, 1e-3f);
    EXPECT_NEAR(Rec(b).contacts.at(0).relativeVelocity.x, 6.0f, 1e-3f);
}

TEST_F(ContactEventTest, PairTouchesAgainOnlyAfterSeparating) {
    GameObject* a = Ball("A", Vec3(-2, 0, 0));
    GameObject* b = Ball("B", Vec3(2, 0, 0));
    Body(a).SetVelocity(Vec3(3, 0, 0));
    Body(b).SetVelocity(Vec3(-3, 0, 0));
    Frames(60);
    // Without bounciness the pair stops in contact and stays there: no repeat.
    ASSERT_EQ(Rec(a).contacts.size(), 1u);
    Frames(60);
    EXPECT_EQ(Rec(a).contacts.size(), 1u);
    EXPECT_EQ(Rec(b).contacts.size(), 1u);

    // Moves B about 1.5 units away in 30 frames. Parting must not add an event; the 60 frames of
    // return are enough to close the gap and touch once more.
    Body(b).SetVelocity(Vec3(3, 0, 0));
    Frames(30);
    EXPECT_EQ(Rec(b).contacts.size(), 1u);
    Body(b).SetVelocity(Vec3(-3, 0, 0));
    Frames(60);
    EXPECT_EQ(Rec(a).contacts.size(), 2u);
    EXPECT_EQ(Rec(b).contacts.size(), 2u);
}

TEST_F(ContactEventTest, PairsBeginningInOneStepAreToldInCreationOrder) {
    // Pairs laid out so that space, not creation, would order them the other way round.
    Ball("P1", Vec3(0, 0, 20));
    Ball("P2", Vec3(0, 0, 10));
    Ball("P3", Vec3(0, 0, 0));
    // The Q balls are created in reverse, so sorting by position or by the second partner would
    // give a different order. At 0.9 apart, balls of radius 0.5 overlap from the first step.
    Ball("Q3", Vec3(0.9f, 0, 0));
    Ball("Q2", Vec3(0.9f, 0, 10));
    Ball("Q1", Vec3(0.9f, 0, 20));
    Steps(1);
    EXPECT_THAT(journal, ElementsAre("P1:contact:Q1", "Q1:contact:P1", "P2:contact:Q2",
                                     "Q2:contact:P2", "P3:contact:Q3", "Q3:contact:P3"));
}

TEST_F(ContactEventTest, BallLiftedOffTheFloorTouchesAnewWhenItLands) {
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* ball = Ball("Ball", Vec3(0, 0.6f, 0));
    Frames(60);
    ASSERT_EQ(Rec(ball).contacts.size(), 1u);
    ball->GetTransform().SetLocalPosition(Vec3(0, 2.0f, 0));
    // After 10 frames the ball has fallen about 0.14 of the 1.5 units down to the floor, so it is
    // still in the air. Landing takes about 0.55 s, well within the next 120 frames.
    Frames(10);
    EXPECT_EQ(Rec(ball).contacts.size(), 1u);
    Frames(120);
    EXPECT_EQ(Rec(ball).contacts.size(), 2u);
}

TEST_F(ContactEventTest, BodyRestingOnFloorUnderGravityBeginsOnce) {
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    GameObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* ball = Ball("Ball", Vec3(0, 1.0f, 0));
    // Five seconds, nearly all of them at rest: small movements of a resting ball must not end the
    // contact and begin it anew.
    Frames(300);
    EXPECT_EQ(Rec(ball).contacts.size(), 1u);
    EXPECT_EQ(Rec(floor).contacts.size(), 1u);
    EXPECT_EQ(Rec(floor).contacts[0].rigidbody, &Body(ball));
    EXPECT_EQ(Rec(ball).contacts[0].rigidbody, nullptr);  // the floor is static
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactEventTest, EveryComponentOfBothObjectsHearsTheContact) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    GameObject* b = Ball("B", Vec3(0.9f, 0, 0));
    Recorder* second = a->AddComponent<Recorder>();
    // Both recorders write to the same journal, and the tag tells their lines apart. The one added
    // later is told later, but before the other object's turn.
    second->journal = &journal;
    second->tag = "A2";
    Frames(5);
    EXPECT_THAT(journal, ElementsAre("A:contact:B", "A2:contact:B", "B:contact:A"));
    (void)b;
}

TEST_F(ContactEventTest, StaticAndKinematicPairsWithoutTriggerAreSilent) {
    Box("Wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
    GameObject* k = Ball("K", Vec3(0.5f, 0, 0));
    Body(k).SetIsKinematic(true);
    // The two kinematic balls are 1 apart and so touch each other as well as the wall, which
    // covers both kinds of pair.
    GameObject* k2 = Ball("K2", Vec3(-0.5f, 0, 0));
    Body(k2).SetIsKinematic(true);
    Frames(10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactEventTest, IgnoredLayerPairPassesThroughOthersStillCollide) {
    Physics::IgnoreLayerCollision(8, 9, true);
    // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    a->SetLayer(8);
    GameObject* b = Ball("B", Vec3(0.9f, 0, 0));
    b->SetLayer(9);
    // C and D form the control pair: the same overlap on layers 8 and 10, far enough away in z not
    // to meet A and B.
    GameObject* c = Ball("C", Vec3(0, 0, 5));
    c->SetLayer(8);
    GameObject* d = Ball("D", Vec3(0.9f, 0, 5));
    d->SetLayer(10);
    Frames(10);
    EXPECT_TRUE(Rec(a).contacts.empty());
    EXPECT_TRUE(Rec(b).contacts.empty());
    EXPECT_EQ(Rec(c).contacts.size(), 1u);
    // Layers 8 and 9 overlap without being pushed apart.
    EXPECT_NEAR(b->GetTransform().Position().x - a->GetTransform().Position().x, 0.9f, 1e-4f);

    // A layer change at run time is picked up before the next step.
    d->GetTransform().SetLocalPosition(Vec3(20, 0, 0));
    // Layer 10 is not ignored against 8, so the overlap with A that was silent until now has to
    // begin a contact.
    b->SetLayer(10);
    b->GetTransform().SetLocalPosition(Vec3(0.9f, 0, 0));
    Frames(5);
    EXPECT_EQ(Rec(a).contacts.size(), 1u);

    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(ContactEventTest, ObjectsMadeAndDestroyedInsideCallbacksAreSafe) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    GameObject* b = Ball("B", Vec3(0.9f, 0, 0));
    int spawned = 0;
    Rec(a).onContact = [&](const Collision& c) {
        // The other object is destroyed in the middle of delivery, so its own half of the event
        // must be skipped. The new object appears 10 units up, where it cannot start another
        // contact.
        Destroy(c.gameObject);
        GameObject* child = GameObject::Create("Spawned");
        child->GetTransform().SetLocalPosition(Vec3(0, 10.0f * static_cast<float>(spawned + 1), 0));
        child->AddComponent<SphereCollider>();
        child->AddComponent<Rigidbody>();
        ++spawned;
    };
    Frames(10);
    EXPECT_EQ(spawned, 1);
    // B was destroyed by A's callback before its own turn came.
    EXPECT_THAT(journal, ElementsAre("A:contact:B"));
    (void)b;
}

TEST_F(ContactEventTest, SecondHalfIsDeliveredWhenFirstSwitchesAColliderOff) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    GameObject* b = Ball("B", Vec3(0.9f, 0, 0));
    // Unlike destroying the object, switching its collider off leaves the receiver alive, so B
    // must still hear of the contact.
    Rec(a).onContact = [&](const Collision& c) { c.collider->SetEnabled(false); };
    Frames(10);
    EXPECT_THAT(journal, ElementsAre("A:contact:B", "B:contact:A"));
    EXPECT_FALSE(b->GetComponent<Collider>()->IsInWorld());
}

TEST_F(ContactEventTest, KinematicSwitchWhileTouchingDoesNotRepeatTheBegin) {
    Box("Wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
    GameObject* ball = Ball("Ball", Vec3(0.9f, 0, 0));
    Frames(5);
    ASSERT_EQ(Rec(ball).contacts.size(), 1u);
    // Without speed the ball stays where it overlaps the wall. Both switches then happen between
    // two steps, and as a kinematic body against a static wall makes no contact, a careless switch
    // could forget the pair and report it again.
    Body(ball).SetVelocity(Vec3(0));
    Body(ball).SetIsKinematic(true);
    Body(ball).SetIsKinematic(false);
    Frames(5);
    EXPECT_EQ(Rec(ball).contacts.size(), 1u);
}

}  // namespace
}  // namespace petri::engine::test

namespace petri::engine::test {
namespace {

class ContactSceneChangeTest : public PhysicsTest {};

TEST_F(ContactSceneChangeTest, SceneLoadAskedFromAContactHookLeavesAnEmptyWorld) {
    // The scene has to be registered before the contact hook asks for it by name.
    engine.RegisterScene("Empty", [](Scene&) {});
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Ball("B", Vec3(0.9f, 0, 0));
    Ball("C", Vec3(0, 0, 5));
    Ball("D", Vec3(0.9f, 0, 5));
    Rec(a).onContact = [&](const Collision&) { engine.LoadSceneNow("Empty"); };
    Frames(5);
    // The load waits for the end of the frame, so this step's events are all told.
    EXPECT_THAT(journal, ElementsAre("A:contact:B", "B:contact:A", "C:contact:D", "D:contact:C"));
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_EQ(World().BodyCount(), 0u);
    // Touching pairs have to go along with the bodies. E and F take the places of A and B, and a
    // pair left over from the old scene could hide their begin event.
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    Ball("E", Vec3(0, 0, 0));
    Ball("F", Vec3(0.9f, 0, 0));
    Frames(5);
    EXPECT_THAT(journal, ElementsAre("A:contact:B", "B:contact:A", "C:contact:D", "D:contact:C",
                                     "E:contact:F", "F:contact:E"));
}

}  // namespace
}  // namespace petri::engine::test
