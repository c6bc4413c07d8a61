#pragma once
// Pictures asked for while the game runs (by the UI script, for journeys): the window
// backend writes each one after the frame in which it was asked for. Without a window
// nothing is drawn, so requests are dropped with a log line.

#include <string>
#include <vector>

namespace petri::engine {

class ScreenshotRequests {
public:
    /// Asks for a PNG of the screen at the end of this frame, written to `path`.
    static void Request(const std::string& path);
    /// The paths asked for since the last call, oldest first (the backend's call).
    static std::vector<std::string> Take();
    /// Whether a picture is asked for and not yet taken.
    static bool Pending() { return !pending.empty(); }
    /// Whether a backend that draws takes requests; without one, Request only logs.
    static void SetTaken(bool taken);

private:
    static inline std::vector<std::string> pending;
    static inline bool taken = false;
};

}  // namespace petri::engine
