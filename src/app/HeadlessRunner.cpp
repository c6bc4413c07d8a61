/*
 * Loads one scene and steps it at a constant frame time, then reports: the summary goes to
 * standard output, a stop signal and the library's notice to standard error.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/StopSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "library/LibraryManager.h"

namespace petri {

int RunHeadless(engine::Engine& engine, const std::string& scene, const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    constexpr int kDefaultFrames = 120;
    if (!engine.LoadSceneNow(scene)) return 2;
    // Only a negative count means the default, 120 frames or 2 s of game time; 0 runs no frame.
    int frames = options.frames < 0 ? kDefaultFrames : options.frames;
    // Quit and signal are tested between steps, so a frame once begun is finished.
    for (int i = 0; i < frames && !engine.IsQuitRequested() && !StopSignalReceived(); ++i)
        engine.Step(kFrameTime);
    if (const int s = StopSignalReceived())
        std::fprintf(stderr, "petri: stopped by signal %d after %llu frames\n", s,
                     static_cast<unsigned long long>(engine::Time::FrameCount()));
    // Without a screen, what the library would tell the player goes to standard error.
    if (LibraryManager::Instance) {
        const std::string notice = LibraryManager::Instance->Notice();
        if (!notice.empty()) std::fprintf(stderr, "petri: %s\n", notice.c_str());
    }
    std::printf("petri: ran %llu headless frames of scene %s\n",
                static_cast<unsigned long long>(engine::Time::FrameCount()), scene.c_str());
    return 0;
}

}  // namespace petri
