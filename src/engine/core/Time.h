#pragma once
// Game time, advanced by the engine's frame loop.

#include <cstdint>

namespace petri::engine {

/// Frame timing. Read-only for game code; the Engine advances it.
class Time {
public:
    /// Seconds the current frame covers (scaled by TimeScale).
    static float DeltaTime() { return deltaTime; }
    /// Seconds the current frame covers on the wall, whatever TimeScale says (interface
    /// motion and gestures, which keep their pace when the run is sped up).
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    /// Length of one physics step in seconds (0.02 by default).
    static float FixedDeltaTime() { return fixedDeltaTime; }
    /// Game time in seconds since the engine started (scaled).
    static double CurrentTime() { return time; }
    /// Number of frames started so far; the first frame is 1.
    static std::uint64_t FrameCount() { return frameCount; }
    /// Factor applied to frame time; 1 by default. Negative or NaN values become 0.
    static float TimeScale() { return timeScale; }
    static void SetTimeScale(float scale) { timeScale = scale >= 0 ? scale : 0.0f; }
    /// Simulation frames one Engine::Step runs (the run speed: 1, 2 or 4). Each frame
    /// covers the step's whole frame time, so a faster run is the same run, only sooner.
    /// Values below 1 count as 1.
    static int FramesPerStep() { return framesPerStep; }
    /// Whether the frame running now is the last of its engine step: the one the display
    /// shows (frames before it in a step of several are never seen).
    static bool FrameIsShown() { return frameShown; }
    static void SetFramesPerStep(int frames) { framesPerStep = frames >= 1 ? frames : 1; }
    /// Desired frames per second for the desktop loop; 0 means as fast as vsync allows.
    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int fps) { targetFrameRate = fps; }

private:
    friend class Engine;
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0.0;
    static inline std::uint64_t frameCount = 0;
    static inline float timeScale = 1.0f;
    static inline int targetFrameRate = 0;
    static inline int framesPerStep = 1;
    static inline bool frameShown = true;
};

}  // namespace petri::engine
