/*
 * Checks the bounds, spread and repeatability of the random draws. The generator is reached
 * through static calls and keeps its state between them, so the fixture reseeds it before each
 * test and the outcome does not depend on which tests ran earlier. Most checks draw many times and
 * compare the extremes, the set of values or a count with wide limits.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace petri::engine;

namespace {

// Large enough that the spread checks do not hang on luck: missing a band of one thousandth in
// 20000 fair draws has a chance of about two in a billion.
constexpr int kDraws = 20000;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(42);
    }
};

TEST_F(RandomTest, EqualBoundsGiveThatValue) {
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
        EXPECT_EQ(Random::Range(7, 7), 7);
        EXPECT_EQ(Random::Range(0, 0), 0) << "the neighbour draw relies on 0 from 0 to 0";
        EXPECT_EQ(Random::Range(-4, -4), -4);
    }
}

TEST_F(RandomTest, FloatDrawIsInclusiveForEitherOrder) {
    struct Case {
        // Covers rising, reversed and sign-crossing bounds, and a pair that floats cannot hold
        // exactly, where rounding could carry a result past an end.
        float a, b;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-0.1f, 0.1f}, {10.0f, 4.0f}, {0.1f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw already moves them.
        float seenMin = hi, seenMax = lo;
        for (int i = 0; i < kDraws; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        // For 10 and 4 this asks for a draw below 4.06 and one above 9.94.
        EXPECT_LT(seenMin, lo + (hi - lo) * 0.01f) << "spread over the whole range";
        EXPECT_GT(seenMax, hi - (hi - lo) * 0.01f);
    }
}

TEST_F(RandomTest, FloatDrawSurvivesExtremeBounds) {
    int negative = 0;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range overflows a float to infinity, so a plain low + t * (high - low)
        // would not stay finite.
        float v = Random::Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(v));
        negative += v < 0;
    }
    EXPECT_NEAR(negative, 500, 100) << "not stuck at one end";
}

TEST_F(RandomTest, IntegerDrawExcludesTheTop) {
    struct Case {
        int a, b;
        std::set<int> values;
    } cases[] = {
        {0, 2, {0, 1}},
        {-3, 2, {-3, -2, -1, 0, 1}},
        {0, 1, {0}},
        {5, 3, {5, 4}},  // reversed: includes a, excludes b
        {-3, 3, {-3, -2, -1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
        // Set equality checks both ways: no value outside the list turned up, and each listed one
        // was reached.
        EXPECT_EQ(seen, c.values);
    }
}

TEST_F(RandomTest, IntegerDrawCoversTheFullIntRange) {
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, too wide for an int, so a signed subtraction of the bounds would
        // overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, ValueReachesBothEndsOfTheUnitInterval) {
    // 24-bit draws: both 0 and 1 are possible, and nothing lies outside.
    float lo = 1, hi = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST_F(RandomTest, CoinIsFair) {
    int heads = 0;
    for (int i = 0; i < kDraws; ++i) heads += Random::Coin();
    // Allows 1000 either side of 10000, about fourteen standard deviations for a fair coin.
    EXPECT_NEAR(heads, kDraws / 2, kDraws / 20);
}

TEST_F(RandomTest, SeedRepeatsTheSequence) {
    Random::Seed(9);
    float a = Random::Value();
    int b = Random::Range(0, 1000);
    Vec3 c = Random::InsideUnitSphere();
    Random::Seed(9);
    // The draws must be repeated in the same order, since each one advances the shared state that
    // the next reads.
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
    EXPECT_EQ(Random::InsideUnitSphere(), c);
}

TEST_F(RandomTest, SpherePointsStayInsideOrOn) {
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
        // Points on the surface are held to length 1 from both sides; the filled sphere and circle
        // only have an upper limit, with slack for rounding.
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
}

}  // namespace
