// The dish's frames for the real time between pictures: whole frames of one length, real
// time kept while the display can, a steady beat on a display whose pictures come a touch
// early or late, and a slow display told once, not every picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FramePacer.h"

namespace petri::engine {
namespace {

constexpr double kFrame = FramePacer::kSimulationFrame;

struct Pace {
    const char* name;
    std::vector<double> between;  // real seconds between pictures, repeated
    int pictures;
    int expectedFrames;  // simulation frames run over all the pictures
    int mostInOnePicture;
    int leastInOnePicture;  // after the first
};

// Ten seconds of each display (the first picture runs one frame at once).
const std::vector<Pace>& Paces() {
    static const std::vector<Pace> paces = {
        {"60 Hz", {1.0 / 60}, 600, 600, 1, 1},
        {"30 Hz", {1.0 / 30}, 300, 600 - 1, 2, 2},
        {"15 Hz", {1.0 / 15}, 150, 600 - 3, 4, 4},
        {"120 Hz", {1.0 / 120}, 1200, 600, 1, 0},
        {"144 Hz", {1.0 / 144}, 1440, 600, 1, 0},
        // A browser's animation frames on a 60 Hz display: each a little early or late.
        {"60 Hz with jitter", {0.0150, 0.0183, 0.0161, 0.0172, 0.0165, 0.0169}, 600, 600, 1, 1},
    };
    return paces;
}

TEST(FramePacerTest, RealTimeIsKeptInWholeFramesAtAnyDisplayPace) {
    for (const Pace& pace : Paces()) {
        SCOPED_TRACE(pace.name);
        FramePacer pacer;
        int frames = 0;
        int most = 0;
        int least = 1 << 20;
        double real = 0.0;
        for (int i = 0; i < pace.pictures; ++i) {
            const double between = i == 0 ? 0.0 : pace.between[(i - 1) % pace.between.size()];
            real += between;
            const FramePacer::Due due = pacer.Next(between);
            EXPECT_EQ(due.change, FramePacer::Change::None) << "picture " << i;
            frames += due.frames;
            most = std::max(most, due.frames);
            if (i > 0) least = std::min(least, due.frames);
            // Never more than one frame apart from real time (the first frame's time in hand).
            EXPECT_LE(std::abs((real + kFrame) - frames * kFrame), kFrame + 1e-9) << "picture " << i;
        }
        EXPECT_EQ(frames, pace.expectedFrames);
        EXPECT_EQ(most, pace.mostInOnePicture);
        EXPECT_EQ(least, pace.leastInOnePicture);
    }
}

TEST(FramePacerTest, ASlowDisplaySlowsTheDishAndIsToldOnceEachWay) {
    FramePacer pacer;
    pacer.Next(0.0);
    std::vector<std::string> told;
    int frames = 0;
    // Ten pictures a second: more than the most one picture runs.
    for (int i = 0; i < 50; ++i) {
        const FramePacer::Due due = pacer.Next(0.1);
        frames += due.frames;
        if (due.change == FramePacer::Change::FellBehind) told.push_back("behind at " + std::to_string(i));
        if (due.change != FramePacer::Change::None && due.change != FramePacer::Change::FellBehind)
            told.push_back("other at " + std::to_string(i));
    }
    EXPECT_EQ(frames, 50 * FramePacer::kMaxFramesPerShownFrame) << "no frame is skipped";
    EXPECT_TRUE(pacer.Behind());
    EXPECT_EQ(told, std::vector<std::string>{"behind at " + std::to_string(FramePacer::kBehindFrames - 1)});
    // Back in step: told once, after enough pictures in step, never before.
    told.clear();
    for (int i = 0; i < 300; ++i) {
        const FramePacer::Due due = pacer.Next(1.0 / 60);
        if (due.change == FramePacer::Change::KeptUp) told.push_back("kept up at " + std::to_string(i));
        if (due.change == FramePacer::Change::FellBehind) told.push_back("behind at " + std::to_string(i));
    }
    EXPECT_EQ(told,
              std::vector<std::string>{"kept up at " + std::to_string(FramePacer::kKeptUpFrames - 1)});
    EXPECT_FALSE(pacer.Behind());
}

TEST(FramePacerTest, OneLongPictureIsNotASlowDisplayAndBadTimesRunNothing) {
    struct Case {
        const char* name;
        double between;
        int frames;
    };
    const Case cases[] = {
        {"a scene built in two seconds", 2.0, FramePacer::kMaxFramesPerShownFrame},
        {"a clock that went back", -0.5, 0},
        {"no time at all", 0.0, 0},
        {"not a number", std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.Next(0.0);
        const FramePacer::Due due = pacer.Next(c.between);
        EXPECT_EQ(due.frames, c.frames);
        EXPECT_EQ(due.change, FramePacer::Change::None);
        EXPECT_FALSE(pacer.Behind());
        // What was not caught up is not owed: the next picture in step runs one frame.
        EXPECT_EQ(pacer.Next(1.0 / 60).frames, 1);
    }
}

}  // namespace
}  // namespace petri::engine
