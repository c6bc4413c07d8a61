#pragma once
// Turns the real time between shown frames into whole simulation frames of fixed length.

namespace petri::engine {

/// The dish advances only in simulation frames of one fixed length, the length a headless
/// run steps, so a run is the same run however a display paces its pictures: a window at
/// 144 Hz, a page whose animation frames come late, a phone at 30. Each shown frame asks
/// how many frames are due for the real time since the one before; the time left over is
/// owed to the next. A display that falls far behind runs at most a bounded number of
/// frames per picture, and the dish then runs slower than real time rather than skip a
/// frame or freeze the picture while it catches up.
class FramePacer {
public:
    /// One simulation frame.
    static constexpr float kSimulationFrame = 1.0f / 60.0f;
    /// Most simulation frames one shown frame runs (a display at 15 frames a second still
    /// keeps real time).
    static constexpr int kMaxFramesPerShownFrame = 4;
    /// Real time between two shown frames beyond this (a dragged window, a tab in the
    /// background, a debugger stop) counts as this much.
    static constexpr double kMaxFrameTime = 0.25;
    /// Shown frames past the bound in a row before the display counts as behind; one long
    /// frame (a scene being built) is not a slow display.
    static constexpr int kBehindFrames = 10;
    /// Shown frames in step with real time before the display counts as keeping up again.
    static constexpr int kKeptUpFrames = 120;

    /// A frame is run when this much of it (a fraction) is still to come: the owed time
    /// then lies between this many frames in hand and one frame less this many owed.
    static constexpr double kEarly = 0.25;

    enum class Change { None, FellBehind, KeptUp };
    struct Due {
        int frames = 0;               ///< simulation frames to run before this picture
        Change change = Change::None;  ///< whether the display just fell behind or caught up
    };

    /// The first shown frame runs one simulation frame at once.
    FramePacer() = default;

    /// `elapsed`: real seconds since the last shown frame (negative or NaN counts as 0).
    Due Next(double elapsed);
    /// Real time not yet simulated (negative: simulated ahead of it), within one
    /// simulation frame after each Next.
    double Owed() const { return owed; }
    bool Behind() const { return behind; }

private:
    double owed = 0.0;
    bool first = true;
    bool behind = false;
    int behindStreak = 0;
    int keptUp = 0;
};

}  // namespace petri::engine
