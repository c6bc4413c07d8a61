// Rigidbody motion: gravity, continuous forces, kinematic bodies, transform sync and
// colliders that follow their object's scale.

#include <cmath>

#include "PhysicsTestSupport.h"

namespace petri::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BodyTest : public PhysicsTest {};

// Pushes its body with a constant force from FixedUpdate, once per physics step.
class Thruster : public Component {
public:
    // At the zero default the component pushes nothing; a test sets the force after adding the
    // component.
    Vec3 force{0.0f};
    int fixedSteps = 0;
    // A pending force is spent by the step that uses it, so a steady push has to be added anew on
    // every step.
    void FixedUpdate() override {
        // The object must already carry a Rigidbody when this runs, as the looked-up component is
        // used directly.
        GetGameObject().GetComponent<Rigidbody>()->AddForce(force);
        ++fixedSteps;
    }
};

// Compares the speed and the distance gained over a counted number of steps with the closed
// formulas for constant acceleration. Everything is measured from a snapshot, so whatever the
// first frame did to the ball drops out.
TEST_F(BodyTest, GravityAndContinuousForceOverKnownSteps) {
    Physics::SetGravity(Vec3(0, -10, 0));
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Body(a).SetMass(2.0f);
    Thruster* t = a->AddComponent<Thruster>();
    t->force = Vec3(4, 0, 0);  // 2 units/s² on a mass of 2
    GameObject* floating = Ball("F", Vec3(0, 0, 10));
    Body(floating).SetUseGravity(false);
    Frames(1);  // Start runs; FixedUpdate begins with the next steps
    // The count comes from the world itself, so the formulas below use the steps that really ran.
    const std::uint64_t before = World().StepCount();
    const Vec3 p0 = a->GetTransform().Position();
    const Vec3 v0 = Body(a).GetVelocity();
    Steps(25);
    const float n = static_cast<float>(World().StepCount() - before);
    const float dt = 0.02f;
    // With n = 25 the push gives 2 * 0.02 * 25 = 1 unit/s along x, and gravity gives -5 along y
    // whatever the mass.
    EXPECT_NEAR(Body(a).GetVelocity().x - v0.x, 2.0f * dt * n, 1e-4f);
    EXPECT_NEAR(Body(a).GetVelocity().y - v0.y, -10.0f * dt * n, 1e-3f);
    // Semi-implicit Euler: each step moves by the velocity reached in that step.
    const float expectedX = v0.x * dt * n + 2.0f * dt * dt * n * (n + 1) / 2;
    // Summing the speeds 2 * dt * k for k = 1..n gives the n * (n + 1) / 2. For n = 25 that part
    // is 2 * 0.0004 * 325 = 0.26 units; moving by the speed from before each step would sum to 300
    // and give 0.24, which the tolerance rejects.
    EXPECT_NEAR(a->GetTransform().Position().x - p0.x, expectedX, 1e-3f);
    EXPECT_EQ(Body(floating).GetVelocity(), Vec3(0.0f));
}

// Two forces added between steps must sum, wait for the next step, and then be gone.
TEST_F(BodyTest, ForceAddedDuringAFrameActsOnceAtTheNextStep) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Frames(1);
    Body(a).AddForce(Vec3(10, 0, 0));
    Body(a).AddForce(Vec3(10, 0, 0));              // summed
    EXPECT_EQ(Body(a).GetVelocity(), Vec3(0.0f));  // nothing before the step
    Frames(20);
    // The sum of 20 acts on a mass of 1 for one step: 20 * 0.02 = 0.4. Twenty frames cover about
    // sixteen steps, so a force that stayed on would have given over 6.
    EXPECT_NEAR(Body(a).GetVelocity().x, 20.0f * 0.02f, 1e-5f);
    EXPECT_EQ(Body(a).GetPendingForce(), Vec3(0.0f));
}

TEST_F(BodyTest, GravityMayChangeEveryStep) {
    class Flipper : public Component {
    public:
        int n = 0;
        void FixedUpdate() override {
            // Even calls pull down and odd calls push up, starting with down at n = 0.
            Physics::SetGravity(Vec3(0, (n++ % 2 == 0) ? -10.0f : 10.0f, 0));
        }
    };
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Flipper* f = GameObject::Create("Flip")->AddComponent<Flipper>();
    // The loop below advances by frames of 1/60 s, shorter than a 0.02 s step, so n rises by at
    // most one per frame and stops at exactly 10.
    Frames(1);
    while (f->n < 10) engine.Step(1.0f / 60);
    // Ten steps hold five pulls of -0.2 and five of +0.2, which cancel; an odd count would leave
    // 0.2 over.
    EXPECT_NEAR(Body(a).GetVelocity().y, 0.0f, 1e-4f);
    // The flipper is still alive in the next step. Its call then sees n = 10, which is even, and
    // sets -10 as well, so both agree and the ball gains -10 * 0.02 = -0.2.
    Physics::SetGravity(Vec3(0, -10, 0));
    Steps(1);
    EXPECT_NEAR(Body(a).GetVelocity().y, -0.2f, 1e-4f);
}

TEST_F(BodyTest, MassIsValidatedAndChangesTheAcceleration) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Body(a).SetMass(0.0f);
    // NaN needs its own try: every ordering comparison with it is false, so a plain "mass <= 0"
    // check would let it through.
    Body(a).SetMass(std::nanf(""));
    // Both refused values leave the mass at its default of 1.
    EXPECT_EQ(Body(a).GetMass(), 1.0f);
    EXPECT_TRUE(Log::Contains("Rigidbody.SetMass"));
    Body(a).SetMass(4.0f);
    Frames(1);
    Body(a).AddForce(Vec3(0, 0, 8));
    Steps(1);
    EXPECT_NEAR(Body(a).GetVelocity().z, 8.0f / 4.0f * 0.02f, 1e-5f);
}

// While kinematic, the body must neither move by its stored velocity nor save up force for later;
// switching back gives it the old velocity unchanged.
TEST_F(BodyTest, KinematicBodyHoldsStillIgnoresForcesAndResumesItsVelocity) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Body(a).SetVelocity(Vec3(1, 0, 0));
    Body(a).SetIsKinematic(true);
    Body(a).AddForce(Vec3(100, 0, 0));
    Frames(30);
    EXPECT_EQ(a->GetTransform().Position(), Vec3(0.0f));
    Body(a).SetIsKinematic(false);
    EXPECT_EQ(Body(a).GetVelocity(), Vec3(1, 0, 0));
    Steps(5);
    // Five steps at 1 unit/s make 5 * 0.02 = 0.1. Had the force of 100 been kept, the first step
    // alone would have added 2 units/s.
    EXPECT_NEAR(a->GetTransform().Position().x, 0.1f, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    GameObject* pusher = Ball("Pusher", Vec3(-2, 0, 0));
    Body(pusher).SetIsKinematic(true);
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0));
    for (int i = 0; i < 60; ++i) {
        Vec3 p = pusher->GetTransform().LocalPosition();
        // A step of 0.02 s sees the move of one frame or of two, so the speed derived from it is
        // 0.05 / 0.02 = 2.5 or 0.1 / 0.02 = 5, although the average is 3.
        pusher->GetTransform().SetLocalPosition(p + Vec3(0.05f, 0, 0));  // 3 units/s
        engine.Step(1.0f / 60);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, -2.0f + 60 * 0.05f, 1e-4f);  // not pulled back
    // The pusher ends at x = 1, and both radii are 0.5, so a ball it has pushed sits near 2 or
    // beyond.
    EXPECT_GT(ball->GetTransform().Position().x, 1.5f);
    EXPECT_GT(Body(ball).GetVelocity().x, 1.0f);
    // The count is asserted so that reading contacts[0] below is valid. It also shows that steady
    // pushing is reported as one contact.
    ASSERT_EQ(Rec(ball).contacts.size(), 1u);
    // The pusher's speed comes from how far its transform moved in the step (2.5 to 5).
    EXPECT_GT(Rec(ball).contacts[0].relativeVelocity.x, 2.0f);
    EXPECT_EQ(Rec(ball).contacts[0].rigidbody, &Body(pusher));
    // Queries see the kinematic body where its transform put it.
    auto hit = Physics::Raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, pusher);
    EXPECT_NEAR(hit->point.x, 1.0f - 0.5f, 1e-3f);
}

TEST_F(BodyTest, DynamicBodyIsWrittenBackInItsParentsFrame) {
    GameObject* dish = GameObject::Create("Dish");
    dish->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    dish->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    dish->GetTransform().SetLocalScale(Vec3(2.0f));
    // Local (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to (0, 2, 0) and shifts to (10, 2,
    // 0), the world position checked next.
    GameObject* ball = Ball("Ball", Vec3(1, 0, 0), 0.25f, true, &dish->GetTransform());
    EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), Vec3(10, 2, 0)), 0.0f, 1e-4f);
    Body(ball).SetVelocity(Vec3(0, 1, 0));  // world axes
    Frames(1);
    const Vec3 start = ball->GetTransform().Position();
    Steps(10);
    const Vec3 world = ball->GetTransform().Position();
    EXPECT_NEAR(world.x, start.x, 1e-4f);
    // Ten steps at 1 unit/s move the ball 0.2 in world units, whatever the parent's scale.
    EXPECT_NEAR(world.y - start.y, 0.2f, 1e-4f);
    // In the rotated, scaled parent the move is along local +x, halved.
    EXPECT_NEAR(ball->GetTransform().LocalPosition().x - 1.0f, (world.y - 2.0f) / 2.0f, 1e-4f);

    // Moving the parent by code carries the body along.
    dish->GetTransform().SetLocalPosition(Vec3(-10, 0, 0));
    Steps(1);
    EXPECT_LT(ball->GetTransform().Position().x, -9.0f);
    // The transform alone would follow its parent anyway; the overlap query shows that the
    // collider in the physics world came along too.
    EXPECT_THAT(Names(Physics::OverlapSphere(ball->GetTransform().Position(), 0.1f)),
                ElementsAre("Ball"));
}

// Physics writes a body's pose back without marking it as moved by code; what hangs
// below the body (its model, a mark) must still be placed where the body now is, even
// when it was read just before the step.
TEST_F(BodyTest, WhatHangsBelowABodyFollowsItEveryStep) {
    // The parent has an offset and a scale of its own, so the mark's place depends on the whole
    // chain above it and not just on the ball.
    GameObject* dish = GameObject::Create("Dish");
    dish->GetTransform().SetLocalPosition(Vec3(3, 0, 0));
    dish->GetTransform().SetLocalScale(Vec3(2.0f));
    GameObject* ball = Ball("Ball", Vec3(1, 0, 0), 0.25f, true, &dish->GetTransform());
    GameObject* mark = GameObject::Create("Mark", &ball->GetTransform());
    mark->GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
    Body(ball).SetVelocity(Vec3(1, 0.5f, 0));
    Body(ball).SetAngularVelocity(Vec3(0, 0, 2));
    Frames(1);
    // This read, and the one in each round of the loop, gives a remembered world position the
    // chance to go stale before the next step.
    Vec3 last = mark->GetTransform().Position();
    for (int step = 0; step < 10; ++step) {
        Steps(1);
        const Transform& b = ball->GetTransform();
        // The ball's world matrix is built by hand from its local parts, in the order translate,
        // rotate, scale, so the expected place does not rely on the lookup being tested.
        const Mat4 bodyToWorld = dish->GetTransform().LocalToWorld() *
                                 glm::translate(Mat4(1.0f), b.LocalPosition()) *
                                 glm::mat4_cast(b.LocalRotation()) *
                                 glm::scale(Mat4(1.0f), b.LocalScale());
        const Vec3 expected = Vec3(bodyToWorld * Vec4(0, 0.5f, 0, 1));
        const Vec3 now = mark->GetTransform().Position();
        // The ball alone travels about 0.022 units per step, while a stale position would give a
        // distance of 0.
        EXPECT_GT(glm::distance(now, last), 0.005f) << "step " << step;
        EXPECT_NEAR(glm::distance(now, expected), 0.0f, 1e-5f) << "step " << step;
        last = now;
    }
}

// The rider's collider was placed on its own before it got a parent, so reparenting must tie it to
// the carrier's motion.
TEST_F(BodyTest, ReparentingUnderAMovingBodyMakesAStaticColliderFollowIt) {
    GameObject* carrier = Ball("Carrier", Vec3(0, 0, 0), 0.25f);
    GameObject* rider = Ball("Rider", Vec3(0, 2, 0), 0.25f, false);
    rider->GetTransform().SetParent(&carrier->GetTransform(), true);
    Body(carrier).SetVelocity(Vec3(5, 0, 0));
    // Half a second at 5 units/s takes the pair about 2.5 units, far enough that a collider left
    // at the start would not be found.
    Frames(30);
    // One step of lag is 5 * 0.02 = 0.1 units, well inside the rider's radius of 0.25.
    const Vec3 p = rider->GetTransform().Position();
    EXPECT_GT(p.x, 2.0f);
    // The rider's collider is where the rider is, within one step of lag.
    EXPECT_THAT(Names(Physics::OverlapSphere(p, 0.2f)), ElementsAre("Rider"));
    EXPECT_THAT(Rec(rider).contacts, IsEmpty());  // never touches its own carrier
}

// Each shape, given a size; the ray from the origin along +x meets it at `surface` × scale.
struct ShapeCase {
    const char* name;
    // Puts the collider, and in one case a body, on the target, which is already scaled to zero by
    // then.
    std::function<void(GameObject*)> add;
    // Distance from the target's centre to the side facing the ray, at scale 1. For the offset
    // sphere it is the shift of 0.25 plus the radius of 0.25.
    float surface;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ScaledShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// One target is taken from scale 0 to 1 and then to 3, so the collider has to be resized in place
// as well as created. At zero neither a ray nor an overlap query may find it.
TEST_P(ScaledShapeTest, SizeFollowsTheWorldScaleAndZeroMeansNotThereYet) {
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    target->GetTransform().SetLocalScale(Vec3(0.0f));
    GetParam().add(target);
    Frames(2);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0)).has_value());
    EXPECT_THAT(Physics::OverlapSphere(Vec3(10, 0, 0), 0.01f), IsEmpty());

    for (float scale : {1.0f, 3.0f}) {
        target->GetTransform().SetLocalScale(Vec3(scale));
        // Two frames last about 0.033 s, longer than a step, so at least one step sees the new
        // scale.
        Frames(2);
        auto hit = Physics::Raycast(Vec3(0), Vec3(1, 0, 0));
        ASSERT_TRUE(hit.has_value()) << "scale " << scale;
        // The hit moves towards the origin as the target grows: a surface of 0.5 at scale 3 is met
        // at 10 - 1.5 = 8.5.
        EXPECT_NEAR(hit->point.x, 10.0f - GetParam().surface * scale, 0.05f) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledShapeTest,
    ::testing::Values(
        ShapeCase{"Sphere",
                  [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.5f); }, 0.5f},
        ShapeCase{"SphereOnBody",
                  [](GameObject* g) {
                      g->AddComponent<SphereCollider>()->SetRadius(0.5f);
                      // Without gravity the body stays at y = 0, on the ray's line.
                      g->AddComponent<Rigidbody>()->SetUseGravity(false);
                  },
                  0.5f},
        ShapeCase{"Box",
                  [](GameObject* g) { g->AddComponent<BoxCollider>()->SetSize(Vec3(1, 2, 2)); },
                  0.5f},
        ShapeCase{"CapsuleAlongX",
                  [](GameObject* g) {
                      auto* c = g->AddComponent<CapsuleCollider>();
                      // Axis 0 is x, so the ray meets the rounded tip. The height runs from tip to
                      // tip, which puts the surface at 2 / 2 = 1; lying along another axis, the
                      // capsule would be met at its radius of 0.25.
                      c->SetAxis(0);
                      c->SetRadius(0.25f);
                      c->SetHeight(2.0f);
                  },
                  1.0f},
        ShapeCase{"OffsetSphere",
                  [](GameObject* g) {
                      auto* s = g->AddComponent<SphereCollider>();
                      s->SetRadius(0.25f);
                      s->SetCenter(Vec3(-0.25f, 0, 0));
                  },
                  0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// B's centre lies on A's surface, so the two overlap as soon as B has size, yet nothing may be
// reported or moved while its scale is zero.
TEST_F(BodyTest, BodyGrowingFromZeroStartsTouchingWhenItHasSize) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    GameObject* b = Ball("B", Vec3(0.5f, 0, 0));
    b->GetTransform().SetLocalScale(Vec3(0.0f));
    Frames(10);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(b->GetTransform().Position(), Vec3(0.5f, 0, 0));  // passed through, unmoved
    for (int i = 1; i <= 12; ++i) {                             // a grow-in over 0.2 s
        b->GetTransform().SetLocalScale(Vec3(std::min(1.0f, i / 12.0f)));
        engine.Step(1.0f / 60);
    }
    // One contact each, in this order: resizing the shape on every frame must not end the contact
    // and begin it again.
    EXPECT_THAT(journal, ElementsAre("A:contact:B", "B:contact:A"));
    Frames(30);
    // Two radii of 0.5 need centres 1 apart; 0.9 leaves room for a slight remaining overlap.
    EXPECT_GT(b->GetTransform().Position().x - a->GetTransform().Position().x, 0.9f);
}

}  // namespace
}  // namespace petri::engine::test

namespace petri::engine::test {
namespace {

class BodySetupTest : public PhysicsTest {};

TEST_F(BodySetupTest, BodyAddedBeforeOrAfterItsColliderBehavesTheSame) {
    GameObject* first = GameObject::Create("BodyFirst");
    // The velocity is set while the body has no shape yet, so it must survive until the collider
    // arrives.
    first->AddComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, 0));
    first->AddComponent<SphereCollider>();
    GameObject* second = GameObject::Create("ColliderFirst");
    second->GetTransform().SetLocalPosition(Vec3(0, 5, 0));
    second->AddComponent<SphereCollider>();
    second->AddComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, 0));
    Steps(10);
    EXPECT_NEAR(first->GetTransform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(second->GetTransform().Position().x, 0.2f, 1e-4f);
    // The link is checked from both ends, collider to body here and body to collider below, each
    // on a different object.
    EXPECT_EQ(first->GetComponent<Collider>()->GetAttachedRigidbody(),
              first->GetComponent<Rigidbody>());
    EXPECT_EQ(second->GetComponent<Rigidbody>()->GetShapeCollider(),
              second->GetComponent<Collider>());
}

TEST_F(BodySetupTest, RemovingTheBodyLeavesAStaticCollider) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<SphereCollider>();
    Rigidbody* rb = a->AddComponent<Rigidbody>();
    rb->SetVelocity(Vec3(1, 0, 0));
    Steps(5);
    Destroy(rb);
    // The frame lets the removal take hold, so p is where the object was left without its body.
    Frames(1);
    const Vec3 p = a->GetTransform().Position();
    Frames(20);
    // Compared exactly: a single further step at the old velocity would shift it by 0.02.
    EXPECT_EQ(a->GetTransform().Position(), p);
    EXPECT_EQ(a->GetComponent<Collider>()->GetAttachedRigidbody(), nullptr);
    EXPECT_THAT(Names(Physics::OverlapSphere(p, 0.1f)), ::testing::ElementsAre("A"));
}

// A parent scaled to zero has no inverse, so a world pose cannot be turned back into a local one
// by dividing by the scale. The child must come through that without NaN or infinity.
TEST_F(BodySetupTest, BodyUnderAParentScaledToNothingStaysFinite) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = Ball("Child", Vec3(1, 0, 0), 0.25f, true, &parent->GetTransform());
    Body(child).SetVelocity(Vec3(1, 0, 0));
    Frames(2);
    parent->GetTransform().SetLocalScale(Vec3(0.0f));
    Frames(10);
    const Vec3 local = child->GetTransform().LocalPosition();
    // One check on the sum is enough, since a NaN or an infinity in any part makes the sum
    // non-finite too.
    EXPECT_TRUE(std::isfinite(local.x + local.y + local.z));
    parent->GetTransform().SetLocalScale(Vec3(1.0f));
    Frames(10);
    const Vec3 world = child->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(world.x + world.y + world.z));
    // The ray runs along the child's line of travel, so a hit means its collider is in use again.
    EXPECT_TRUE(Physics::Raycast(Vec3(-10, 0, 0), Vec3(1, 0, 0)).has_value());
}

TEST_F(BodySetupTest, NonFinitePoseFromCodeIsRefused) {
    GameObject* a = Ball("A", Vec3(0, 0, 0));
    Frames(1);
    a->GetTransform().SetLocalPosition(Vec3(std::nanf(""), 0, 0));
    Frames(2);
    EXPECT_TRUE(Log::Contains("non-finite pose"));
    // A refused pose must not shut the body out for good: the next valid one is taken, and the ray
    // meets the ball at 3 - 0.5 = 2.5.
    a->GetTransform().SetLocalPosition(Vec3(3, 0, 0));
    Frames(2);
    auto hit = Physics::Raycast(Vec3(-10, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace petri::engine::test

namespace petri::engine::test {
namespace {

class FollowTest : public PhysicsTest {};

// Only the parent moves; the box's own local position never changes, so the collider has to notice
// a change above it.
TEST_F(FollowTest, StaticColliderFollowsAParentMovedByCode) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* box = GameObject::Create("Box", &holder->GetTransform());
    box->AddComponent<BoxCollider>();
    holder->GetTransform().SetLocalPosition(Vec3(5, 0, 0));
    Steps(1);
    auto hit = Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
}

TEST_F(FollowTest, ChildColliderRidesOnABodyAddedAfterIt) {
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* rider = GameObject::Create("Rider", &carrier->GetTransform());
    rider->GetTransform().SetLocalPosition(Vec3(0, 2, 0));
    rider->AddComponent<SphereCollider>()->SetRadius(0.25f);
    // The child's collider exists before this body, so adding the body must look below itself and
    // claim it. The check that follows runs before any step, so the link has to be made at once.
    Rigidbody* body = carrier->AddComponent<Rigidbody>();
    body->SetVelocity(Vec3(5, 0, 0));
    EXPECT_EQ(rider->GetComponent<Collider>()->GetAttachedRigidbody(), body);
    Frames(30);
    const Vec3 p = rider->GetTransform().Position();
    EXPECT_GT(p.x, 2.0f);
    EXPECT_THAT(Names(Physics::OverlapSphere(p, 0.2f)), ::testing::ElementsAre("Rider"));
}

TEST_F(FollowTest, DisabledColliderOnABodyPassesThroughWithoutEvents) {
    GameObject* wall = Box("Wall", Vec3(2, 0, 0), Vec3(0.5f, 4, 4));
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0), 0.25f);
    // With its collider off, the ball covers about 5 * 40 / 60 = 3.3 units and ends beyond the
    // wall, whose near face is at 1.75.
    ball->GetComponent<Collider>()->SetEnabled(false);
    Body(ball).SetVelocity(Vec3(5, 0, 0));
    Frames(40);
    EXPECT_GT(ball->GetTransform().Position().x, 3.0f);
    EXPECT_TRUE(Rec(ball).contacts.empty());
    EXPECT_TRUE(Rec(wall).contacts.empty());
    // Switched back on inside the wall's reach, it collides again.
    ball->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
    // Nothing slowed the ball on its first pass, so it sets off at 5 units/s again and is now
    // stopped short of the wall's centre.
    ball->GetComponent<Collider>()->SetEnabled(true);
    Frames(40);
    EXPECT_LT(ball->GetTransform().Position().x, 2.0f);
    EXPECT_EQ(Rec(ball).contacts.size(), 1u);
}

class SpinTest : public PhysicsTest {};

// A free ball keeps its spin exactly (its gyroscopic torque is zero, so none may be
// computed); a long box spun off its axes wobbles, as gyroscopic motion makes it.
TEST_F(SpinTest, FreeBallsKeepTheirSpinAndBoxesWobble) {
    const Vec3 spin(1.3f, -2.1f, 0.7f);
    GameObject* ball = Ball("Ball", Vec3(0.0f), 0.5f);
    // Starting from a turned pose matters: rounding in a turned inertia matrix could make a
    // computed gyroscopic torque slightly different from zero.
    ball->GetTransform().SetLocalEulerAngles(Vec3(30.0f, 40.0f, 50.0f));
    // Three different side lengths give three different moments of inertia, so a spin off the axes
    // cannot stay constant.
    GameObject* box = Box("Box", Vec3(5.0f, 0.0f, 0.0f), Vec3(0.4f, 2.0f, 0.8f));
    box->AddComponent<Rigidbody>();
    for (GameObject* go : {ball, box}) Body(go).SetAngularVelocity(spin);
    Steps(120);
    // Exact equality on purpose: even a tiny torque or damping, repeated over 120 steps, would
    // show here.
    EXPECT_EQ(Body(ball).GetAngularVelocity(), spin);
    EXPECT_GT(glm::length(Body(box).GetAngularVelocity() - spin), 0.1f);
    // The turning itself still happens.
    EXPECT_NE(ball->GetTransform().Rotation(), Quat(glm::radians(Vec3(30.0f, 40.0f, 50.0f))));
}

// What is destroyed to take the target ball out: its own object, or the object above it.
struct LeaveCase {
    const char* name;
    bool destroyParent;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class BodyLeavingTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// The mover flies straight through the place of the destroyed target. A body left behind in the
// physics world would show up in the counts, in the journal, or as a change in the mover's speed.
TEST_P(BodyLeavingTest, DestroyedObjectsBodyLeavesTheWorldAndIsPassedThrough) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* target = Ball("Target", Vec3(0, 0, 0), 0.5f, true, &holder->GetTransform());
    GameObject* mover = Ball("Mover", Vec3(3, 0, 0));
    Body(mover).SetVelocity(Vec3(-6, 0, 0));
    // A step is run first so that the counts are taken from a world already in motion with both
    // balls.
    Steps(1);
    const std::size_t bodies = World().BodyCount();
    const std::size_t colliders = World().ColliderCount();
    Destroy(GetParam().destroyParent ? holder : target);
    Frames(60);  // the mover crosses the target's place after about 20 frames
    // The holder has neither body nor collider, so destroying it or the target removes exactly one
    // of each.
    EXPECT_EQ(World().BodyCount(), bodies - 1);
    EXPECT_EQ(World().ColliderCount(), colliders - 1);
    EXPECT_THAT(journal, IsEmpty()) << "nothing was left to touch";
    // 61 frames at 6 units/s carry the mover 6.1 units, from 3 to -3.1. The tolerance covers one
    // step of travel, 6 * 0.02 = 0.12, since frames and steps do not line up.
    EXPECT_NEAR(mover->GetTransform().Position().x, 3.0f - 6.0f * 61.0f / 60.0f, 0.15f);
    EXPECT_FLOAT_EQ(Body(mover).GetVelocity().x, -6.0f);
}

INSTANTIATE_TEST_SUITE_P(Destroyed, BodyLeavingTest,
                         ::testing::Values(LeaveCase{"OwnObject", false},
                                           LeaveCase{"ParentObject", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::engine::test
