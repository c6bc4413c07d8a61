#include "engine/render/ScreenshotRequests.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace petri::engine {

void ScreenshotRequests::Request(const std::string& path) {
    if (!taken) {
        Log::Debug("no window, so no picture: " + path);
        return;
    }
    pending.push_back(path);
    // The picture is of this frame: no further frame of the step may run before it is taken.
    if (Engine::Exists()) Engine::Get().EndStepAfterThisFrame();
}

std::vector<std::string> ScreenshotRequests::Take() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands each path over exactly once.
    out.swap(pending);
    return out;
}

void ScreenshotRequests::SetTaken(bool value) {
    taken = value;
    if (!taken) pending.clear();
}

}  // namespace petri::engine
