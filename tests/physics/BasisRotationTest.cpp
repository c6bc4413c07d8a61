// Reading a body's rotation back after a step must give the very bits Bullet's own
// conversion gives, or a seeded run would drift: every case of the conversion, ties of
// the diagonal included, is compared bit for bit.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/physics/BasisRotation.h"

namespace petri::engine::test {
namespace {

bool SameBits(const btQuaternion& a, const btQuaternion& b) {
    for (int i = 0; i < 4; ++i) {
        const float x = a[i];
        const float y = b[i];
        if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
}

std::string Show(const btQuaternion& q) {
    return std::to_string(q.x()) + " " + std::to_string(q.y()) + " " + std::to_string(q.z()) +
           " " + std::to_string(q.w());
}

void ExpectAsBullet(const btMatrix3x3& m, const std::string& what) {
    btQuaternion bullet;
    m.getRotation(bullet);
    const btQuaternion ours = RotationOfBasis(m);
    EXPECT_TRUE(SameBits(ours, bullet)) << what << ": " << Show(ours) << " vs " << Show(bullet);
}

// Rotations that land in each of the conversion's four cases and on its ties.
struct Case {
    const char* name;
    btVector3 axis;
    float angle;
};

const Case kCases[] = {
    {"NoTurn", {0, 0, 1}, 0.0f},                      // trace 3
    {"SmallTurn", {0.3f, -0.5f, 0.8f}, 0.2f},         // trace > 0
    {"HalfTurnAboutX", {1, 0, 0}, SIMD_PI},           // x the largest diagonal entry
    {"HalfTurnAboutY", {0, 1, 0}, SIMD_PI},           // y the largest
    {"HalfTurnAboutZ", {0, 0, 1}, SIMD_PI},           // z the largest
    {"HalfTurnAboutXY", {1, 1, 0}, SIMD_PI},          // x and y tied
    {"HalfTurnAboutYZ", {0, 1, 1}, SIMD_PI},          // y and z tied
    {"HalfTurnAboutXZ", {1, 0, 1}, SIMD_PI},          // x and z tied
    {"HalfTurnAboutAll", {1, 1, 1}, SIMD_PI},         // all three tied
    {"NearlyHalfAboutX", {1, 0.1f, -0.05f}, 3.0f},    // trace < 0, x
    {"NearlyHalfAboutY", {0.1f, -1, 0.05f}, 2.9f},    // trace < 0, y
    {"NearlyHalfAboutZ", {-0.05f, 0.1f, 1}, 3.1f},    // trace < 0, z
    {"TraceNearZero", {0.2f, 0.7f, -0.4f}, 2.0944f},  // about 120 degrees: trace about 0
    // Two entries tied where the third is not their mirror: which one leads decides the
    // rounding.
    {"TiedXYLeading", {1, 1, 0.3f}, 2.6f},
    {"TiedYZLeading", {0.4f, 1, 1}, 2.4f},
    {"TiedXZLeading", {1, 0.2f, 1}, 2.7f},
    {"TiedXYUnderZ", {0.5f, 0.5f, 1}, 2.8f},
};

class BasisRotationTest : public ::testing::TestWithParam<Case> {};

TEST_P(BasisRotationTest, GivesBulletsBits) {
    const Case& c = GetParam();
    const btMatrix3x3 m(btQuaternion(c.axis.normalized(), c.angle));
    ExpectAsBullet(m, c.name);
}

INSTANTIATE_TEST_SUITE_P(Turns, BasisRotationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bodies turn freely in the dish: random turns, and bases a step of integration has left
// slightly off a pure rotation, as Bullet's own are.
TEST(BasisRotationSweep, GivesBulletsBitsForRandomAndIntegratedBases) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> turn(0.0f, 2.0f * SIMD_PI);
    for (int n = 0; n < 4000; ++n) {
        btVector3 axis(u(rng), u(rng), u(rng));
        if (axis.length2() < 1e-4f) continue;
        btMatrix3x3 m(btQuaternion(axis.normalized(), turn(rng)));
        ExpectAsBullet(m, "turn " + std::to_string(n));
        btTransform pose(m);
        btTransform next;
        btTransformUtil::integrateTransform(pose, btVector3(0, 0, 0),
                                            btVector3(u(rng), u(rng), u(rng)) * 6.0f, 0.02f, next);
        ExpectAsBullet(next.getBasis(), "integrated " + std::to_string(n));
        if (HasFailure()) return;
    }
}

// Turns about an axis with two equal parts leave two diagonal entries exactly equal, and
// which of them leads changes the rounding of the result about half the time.
TEST(BasisRotationSweep, GivesBulletsBitsWhenTwoDiagonalEntriesTie) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> part(0.05f, 1.0f);
    std::uniform_real_distribution<float> turn(1.6f, 3.1f);
    for (int n = 0; n < 600; ++n) {
        const float c = part(rng);
        const btVector3 axes[] = {{1, 1, c}, {c, 1, 1}, {1, c, 1}, {c, c, 1}, {1, c, c}, {c, 1, c}};
        for (const btVector3& axis : axes)
            ExpectAsBullet(btMatrix3x3(btQuaternion(axis.normalized(), turn(rng))),
                           "tie " + std::to_string(n));
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace petri::engine::test
