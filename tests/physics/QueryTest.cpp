// Raycast and OverlapSphere against layer masks.

#include "CaseName.h"
#include "PhysicsTestSupport.h"

namespace petri::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class QueryTest : public PhysicsTest {
protected:
    // Three static balls on a line along +x, on layers 0, 1 and 2.
    void Line() {
        // With radius 0.5 the faces towards the origin lie at x = 1.5, 3.5 and 5.5, the distances
        // the ray cases expect.
        Ball("L0", Vec3(2, 0, 0), 0.5f, false)->SetLayer(0);
        Ball("L1", Vec3(4, 0, 0), 0.5f, false)->SetLayer(1);
        Ball("L2", Vec3(6, 0, 0), 0.5f, false)->SetLayer(2);
    }
};

// The distance is read only when a hit is expected, so the cases without one leave it at 0.
struct RayCase {
    std::uint32_t mask;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << "mask " << c.mask << " within " << c.maxDistance << " hits "
        << (c.expected ? c.expected : "nothing");
}

class RaycastMaskTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastMaskTest, NearestHitOnTheMaskedLayers) {
    Line();
    const RayCase& rc = GetParam();
    // The direction has length 2 on purpose: L0 must still be reported at 1.5, a distance in world
    // units, not at 0.75 direction lengths.
    auto hit = Physics::Raycast(Vec3(0, 0, 0), Vec3(2, 0, 0), rc.maxDistance, rc.mask);
    if (!rc.expected) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->GetName(), rc.expected);
    EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, rc.distance, 1e-3f);
    // The ray starts at the origin and runs along +x, so the hit point's x equals the distance.
    EXPECT_NEAR(hit->point.x, rc.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTest,
    ::testing::Values(RayCase{Physics::kAllLayers, Physics::kInfinity, "L0", 1.5f},
                      RayCase{1u << 1, Physics::kInfinity, "L1", 3.5f},
                      RayCase{(1u << 1) | (1u << 2), Physics::kInfinity, "L1", 3.5f},
                      RayCase{1u << 2, Physics::kInfinity, "L2", 5.5f},
                      RayCase{1u << 2, 5.0f, nullptr, 0},
                      RayCase{1u << 3, Physics::kInfinity, nullptr, 0},
                      RayCase{Physics::kAllLayers, 1.0f, nullptr, 0}),
    [](const auto& info) {
        // Both values are needed for a unique name, since mask 4 appears once without limit and
        // once within 5.
        return "mask_" + std::to_string(info.param.mask) + "_within_" +
               petri::testing::NumberName(info.param.maxDistance);
    });

TEST_F(QueryTest, RaycastSkipsTriggersWhenAskedAndRefusesAZeroDirection) {
    // The zone fills x = 0.75 to 1.25, in front of L0's face at 1.5, so it hides L0 unless
    // triggers are skipped.
    Box("Zone", Vec3(1, 0, 0), Vec3(0.5f, 4, 4), true);
    Line();
    EXPECT_EQ(Physics::Raycast(Vec3(0), Vec3(1, 0, 0))->gameObject->GetName(), "Zone");
    auto hit =
        Physics::Raycast(Vec3(0), Vec3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers, false);
    EXPECT_EQ(hit->gameObject->GetName(), "L0");
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0)).has_value());
    // SetUp cleared the log, so this message comes from the present test.
    EXPECT_TRUE(Log::Contains("Physics.Raycast"));
}

TEST_F(QueryTest, RaycastReportsTheBodyOfADynamicHit) {
    GameObject* b = Ball("B", Vec3(0, 5, 0));
    // No frame has run since the ball was made, so the query must see new colliders without
    // waiting for a step.
    auto hit = Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 1, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, &Body(b));
}

TEST_F(QueryTest, OverlapSphereFindsEveryTouchingColliderInCreationOrder) {
    // Made out of distance order on purpose: results follow creation order.
    Ball("Far", Vec3(2.4f, 0, 0), 0.5f, false);
    Ball("Near", Vec3(0.5f, 0, 0), 0.5f, false);
    Box("Zone", Vec3(0, -2.2f, 0), Vec3(1, 1, 1), true);
    // Its nearest point is at x = 3.1, just 0.1 beyond the query sphere.
    Ball("Out", Vec3(3.6f, 0, 0), 0.5f, false);
    // A box whose bounding box reaches the sphere but whose corner does not.
    Box("Corner", Vec3(2.7f, 2.7f, 0), Vec3(1, 1, 1));
    // Corner's nearest point is (2.2, 2.2), about 3.11 from the centre, though each coordinate is
    // below 3. Zone is listed because overlap queries include triggers here.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0), 3.0f)), ElementsAre("Far", "Near", "Zone"));
}

TEST_F(QueryTest, OverlapSphereHonoursTheLayerMask) {
    Line();
    // The sphere reaches from x = 1 to 7 and touches all three balls, so the mask alone decides
    // the result.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(4, 0, 0), 3.0f, 1u << 1)), ElementsAre("L1"));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(4, 0, 0), 3.0f, (1u << 0) | (1u << 2))),
                ElementsAre("L0", "L2"));
    EXPECT_THAT(Physics::OverlapSphere(Vec3(4, 0, 0), 3.0f, 1u << 5), IsEmpty());
}

TEST_F(QueryTest, OverlapSphereFollowsFastBodiesAfterTheStep) {
    GameObject* fast = Ball("Fast", Vec3(0, 0, 0), 0.1f);
    // At 30 units a second the ball moves 0.5 in a step of 1/60, five times its radius. The probe
    // lies 0.15 ahead with a combined reach of 0.2, so a collider left one step behind would be
    // missed.
    Body(fast).SetVelocity(Vec3(30, 0, 0));
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60);
        const Vec3 p = fast->GetTransform().Position();
        EXPECT_THAT(Names(Physics::OverlapSphere(p + Vec3(0.15f, 0, 0), 0.1f)), ElementsAre("Fast"))
            << "frame " << i;
    }
}

TEST_F(QueryTest, CapsuleAndBoxAreTestedByTheirRealShape) {
    GameObject* cap = GameObject::Create("Cap");
    auto* c = cap->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    // The height includes the rounded ends: the tips lie at x = -2 and 2, and the end spheres are
    // centred at -1.5 and 1.5.
    c->SetHeight(4.0f);
    c->SetAxis(0);
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetLocalPosition(Vec3(0, 5, 0));
    box->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1)));
    box->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 2));
    // Capsule: near the tip along its axis, but not beside its rounded end.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(2.05f, 0, 0), 0.1f)), ElementsAre("Cap"));
    // This point is about 0.72 from the end sphere's centre at (1.5, 0), more than the combined
    // reach of 0.6.
    EXPECT_THAT(Physics::OverlapSphere(Vec3(1.9f, 0.6f, 0), 0.1f), IsEmpty());
    // The rotated box's corner points straight down at y = 5 - sqrt(2).
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0, 3.5f, 0), 0.1f)), ElementsAre("Box"));
    // Inside the box's bounding box, but about 0.56 from its slanted side.
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0.9f, 3.7f, 0), 0.1f), IsEmpty());
    // Raycasts see the same shapes.
    auto hit =
        Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 1, 0), Physics::kInfinity, Physics::kAllLayers);
    // The ray starts inside the capsule, yet the box is expected: a shape that holds the origin is
    // not reported.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->GetName(), "Box");
}

TEST_F(QueryTest, QueriesWithoutAnyColliderAreEmpty) {
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0), 100.0f), IsEmpty());
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0)).has_value());
    // A negative radius must give an empty result too.
    EXPECT_THAT(Physics::OverlapSphere(Vec3(0), -1.0f), IsEmpty());
}

}  // namespace
}  // namespace petri::engine::test
