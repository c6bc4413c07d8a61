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
};

}  // namespace petri::engine
