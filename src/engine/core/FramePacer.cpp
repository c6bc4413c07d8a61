#include "engine/core/FramePacer.h"

#include <algorithm>

namespace petri::engine {

FramePacer::Due FramePacer::Next(double elapsed) {
    if (!(elapsed >= 0.0)) elapsed = 0.0;  // also NaN
    if (first) {
        first = false;
        elapsed = kSimulationFrame;
    }
    owed += std::min(elapsed, kMaxFrameTime);
    Due due;
    // A frame is due a little early: pictures that come on a display's beat arrive a
    // touch early or late, and without the slack a late one owes two frames and the early
    // one after it none, so the dish would move in jerks at the display's own rate.
    due.frames = static_cast<int>(owed / kSimulationFrame + kEarly);
    if (due.frames > kMaxFramesPerShownFrame) {
        due.frames = kMaxFramesPerShownFrame;
        owed = 0.0;
        keptUp = 0;
        if (!behind && ++behindStreak >= kBehindFrames) {
            behind = true;
            due.change = Change::FellBehind;
        }
        return due;
    }
    owed -= due.frames * static_cast<double>(kSimulationFrame);
    behindStreak = 0;
    if (behind && ++keptUp >= kKeptUpFrames) {
        behind = false;
        keptUp = 0;
        due.change = Change::KeptUp;
    }
    return due;
}

}  // namespace petri::engine
