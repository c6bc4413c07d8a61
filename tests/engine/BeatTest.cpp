// The bend of beating parts as the vertex programs draw it: a flagellum's wave and a
// cilium's stroke.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Beat.h"

using namespace petri::engine;

namespace {

constexpr float kLength = 0.44f;
constexpr float kReach = 0.28f;   // a flagellum's sideways reach per unit of length
constexpr float kSwing = 0.5f;    // a cilium's half swing, radians

// A point on the part's axis at share `s` of its length.
Vec3 OnAxis(float s) { return {0.0f, kLength * s, 0.0f}; }

Vec3 Drawn(float s, float phase, float amount, float offset = 0.0f) {
    return Beat::Displace(OnAxis(s), s, phase, amount, offset);
}

// Angle of a drawn point about the base, from the rest direction (+Y), counter-clockwise.
float AngleOf(const Vec3& p) { return std::atan2(-p.x, p.y); }

struct KindCase {
    std::string name;
    float amount;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class EveryBeat : public ::testing::TestWithParam<KindCase> {};

// The base is where the part joins the body: a base that moved would tear it away.
TEST_P(EveryBeat, TheBaseStaysWhereThePartJoinsTheBody) {
    for (float phase = 0.0f; phase < 1.0f; phase += 0.05f) {
        const Vec3 p = Drawn(0.0f, phase, GetParam().amount);
        EXPECT_NEAR(glm::length(p), 0.0f, 1e-6f) << phase;
    }
}

// The clock wraps from 1 back to 0 once a loop: the beat must not jump there, or every
// loop would show a jolt.
TEST_P(EveryBeat, TheLoopJoinsWithoutAJump) {
    for (float s : {0.3f, 0.7f, 1.0f}) {
        const Vec3 end = Drawn(s, 0.9999f, GetParam().amount);
        const Vec3 start = Drawn(s, 0.0f, GetParam().amount);
        EXPECT_LT(glm::length(end - start), 0.002f) << s;
        EXPECT_LT(glm::length(Drawn(s, 1.3f, GetParam().amount) - Drawn(s, 0.3f, GetParam().amount)),
                  1e-5f);
    }
}

// A part with an offset is drawn as a part without one was that many turns earlier: the
// cilia along a row beat one after another.
TEST_P(EveryBeat, TheOffsetRunsThePartBehindTheClock) {
    for (float s : {0.5f, 1.0f})
        for (float phase : {0.1f, 0.45f, 0.8f})
            EXPECT_LT(glm::length(Drawn(s, phase + 0.15f, GetParam().amount, 0.15f) -
                                  Drawn(s, phase, GetParam().amount)),
                      1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryBeat,
                         ::testing::Values(KindCase{"Flagellum", kReach},
                                           KindCase{"Cilium", -kSwing}),
                         [](const auto& info) { return info.param.name; });

TEST(BeatTest, APartWithoutABeatIsDrawnAsBuilt) {
    const Vec3 p(0.01f, 0.2f, -0.01f);
    for (float phase : {0.0f, 0.37f, 0.99f}) EXPECT_EQ(Beat::Displace(p, 0.5f, phase, 0.0f, 0.3f), p);
}

// A flagellum's bend grows toward its tip: the base barely moves, the tip swings widest,
// at the reach asked.
TEST(BeatTest, AFlagellumSwingsWiderTowardItsTip) {
    struct Row {
        float s;
        float widest;  // largest sideways reach over a loop, local units
    };
    const std::vector<Row> rows = {{0.1f, 0.1f * kLength * kReach},
                                   {0.5f, 0.5f * kLength * kReach},
                                   {1.0f, kLength * kReach}};
    for (const Row& row : rows) {
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i)
            widest = std::max(widest, std::abs(Drawn(row.s, i / 200.0f, kReach).x));
        EXPECT_NEAR(widest, row.widest, 0.002f) << row.s;
    }
}

// The wave travels from the base to the tip as the clock runs: the first place past the
// base where the flagellum crosses its rest line moves outward.
TEST(BeatTest, AFlagellumsWaveRunsFromBaseToTip) {
    const auto firstCrossing = [](float phase) {
        float previous = Drawn(0.01f, phase, kReach).x;
        for (float s = 0.02f; s <= 1.0f; s += 0.01f) {
            const float x = Drawn(s, phase, kReach).x;
            if ((x > 0.0f) != (previous > 0.0f)) return s;
            previous = x;
        }
        return 2.0f;
    };
    float last = firstCrossing(0.05f);
    for (float phase = 0.10f; phase <= 0.5f; phase += 0.05f) {
        const float now = firstCrossing(phase);
        EXPECT_GT(now, last) << phase;
        last = now;
    }
}

// A cilium keeps its length (it turns and curls about its base, never stretches), sweeps
// from one side to the other fast and straight (the power stroke) and comes back slowly,
// curled, its tip trailing (the recovery).
TEST(BeatTest, ACiliumStrikesFastAndStraightAndRecoversSlowlyAndBent) {
    struct Moment {
        const char* name;
        float phase;
        float baseAngle;  // angle of the part near its base
        bool bent;        // tip off the line through the base and the middle
    };
    const std::vector<Moment> moments = {
        {"power stroke starts", 0.0f, -kSwing, false},
        {"power stroke midway", Beat::kPowerShare * 0.5f, 0.0f, false},
        {"power stroke ends", Beat::kPowerShare, kSwing, false},
        {"recovery midway", Beat::kPowerShare + (1.0f - Beat::kPowerShare) * 0.5f, 0.0f, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        for (float s : {0.25f, 0.5f, 1.0f})
            EXPECT_NEAR(glm::length(Drawn(s, m.phase, -kSwing)), kLength * s, 1e-5f);
        EXPECT_NEAR(AngleOf(Drawn(0.02f, m.phase, -kSwing)), m.baseAngle, 0.02f);
        const float middle = AngleOf(Drawn(0.5f, m.phase, -kSwing));
        const float tip = AngleOf(Drawn(1.0f, m.phase, -kSwing));
        if (m.bent) {
            // Sweeping back toward -swing, the tip lags on the side it came from.
            EXPECT_GT(tip - middle, 0.1f);
        } else {
            EXPECT_NEAR(tip, middle, 1e-4f);
        }
    }
}

}  // namespace
