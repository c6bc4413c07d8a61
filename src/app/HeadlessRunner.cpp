/*
 * Loads a scene and steps the engine with a constant frame time, so the simulated time does not
 * depend on the machine's speed.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace petri {

int RunHeadless(engine::Engine& engine, const std::string& scene, const AppOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    constexpr int kDefaultFrames = 120;
    if (!engine.LoadSceneNow(scene)) return 2;
    // Only a negative count means the default of 120 frames, two simulated seconds; 0 is passed on
    // as 0.
    int frames = options.frames < 0 ? kDefaultFrames : options.frames;
    engine.Run(frames, kFrameTime);
    std::printf("petri: ran %llu headless frames of scene %s\n",
                static_cast<unsigned long long>(engine::Time::FrameCount()), scene.c_str());
    return 0;
}

}  // namespace petri
