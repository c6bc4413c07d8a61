#include "engine/backend/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/FontLibrary.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/OpenAlAudio.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlPlatform.h"
#include "engine/core/AppFolders.h"
#include "engine/core/DrawnPoses.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"

namespace petri::engine::backend {

namespace {

// Frame times beyond this (a dragged window, a debugger stop) count as this much for the
// picture's own clocks (the dish's frames are paced by FramePacer).
constexpr float kMaxFrameTime = static_cast<float>(FramePacer::kMaxFrameTime);
constexpr float kSimulationFrame = FramePacer::kSimulationFrame;

// Removes the renderer from the engine's Render step when the window goes away.
class RenderHook : public EngineSystem {
public:
    explicit RenderHook(GlRenderer* renderer) : renderer(renderer) {}
    void Render() override {
        if (renderer) renderer->Render();
    }
    GlRenderer* renderer;
};

}  // namespace

bool DesktopDisplayAvailable() {
    // If video is already running, the probe must stop here, since the SDL_Quit below would shut
    // it down.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Quit();
    return true;
}

int RunDesktop(Engine& engine, const DesktopOptions& options) {
    if (!options.dataDir.empty()) AppFolders::SetPrivateDataFolder(options.dataDir);
    if (!options.assetsDir.empty()) AppFolders::SetInstallDataFolder(options.assetsDir);

    SdlPlatform platform;
    if (!platform.Open(options.title, std::max(options.width, 64), std::max(options.height, 64),
                       options.vsync)) {
        std::fprintf(stderr, "petri: cannot open a window\n");
        return 1;
    }
    FontLibrary fonts;
    if (fonts.Init(options.cjkFontFile)) TextMeasurer::Install(&fonts);
    if (options.fontsReady)
        options.fontsReady([&fonts](const std::string& fontId) { return fonts.CanDraw(fontId); });
    auto renderer = std::make_unique<GlRenderer>(fonts);
    if (!renderer->Init()) {
        std::fprintf(stderr, "petri: the GPU refused the shaders\n");
        TextMeasurer::Install(nullptr);
        return 1;
    }
    renderer->SetScreenSize(platform.DrawableWidth(), platform.DrawableHeight());
    renderer->SetShaderVariants(options.shaderVariants);
    renderer->SetLayerCuts(options.layerCuts);
    RenderHook* hook = engine.AddSystem(std::make_unique<RenderHook>(renderer.get()));
    // Pictures come between simulation steps too: physics leaves each step's poses here
    // and the renderer draws the bodies part of the way from the step before.
    DrawnPoses drawnPoses;
    PhysicsWorld* physics = PhysicsWorld::Find();
    if (physics) physics->SetDrawnPoses(&drawnPoses);
    renderer->SetDrawnPoses(&drawnPoses);
    const auto forgetDrawnPoses = [&] {
        if (physics) physics->SetDrawnPoses(nullptr);
        renderer->SetDrawnPoses(nullptr);
    };
    // Someone looks now: animated models that a camera sees are posed each frame.
    Animator::SetPosingForCameras(true);
    // ...and the UI's draw list is built after every frame for the renderer.
    UiSystem& uiSystem = engine.System<UiSystem>();
    uiSystem.SetBuildEachFrame(true);

    auto audio = std::make_unique<OpenAlAudio>();
    // The device plays the sound; the game's frames say how long each sound lasts.
    if (audio->Open()) AudioSystem::Ensure(engine).UseDevice(std::move(audio));
    InputSystem& input = InputSystem::Ensure(engine);
    ScreenshotRequests::SetTaken(true);

    if (!options.scene.empty() && !engine.LoadSceneNow(options.scene)) {
        std::fprintf(stderr, "petri: no scene named \"%s\"\n", options.scene.c_str());
        hook->renderer = nullptr;
        forgetDrawnPoses();
        uiSystem.SetBuildEachFrame(false);
        TextMeasurer::Install(nullptr);
        return 2;
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 timingStart = 0;
    Uint64 fpsStart = last;
    int fpsFrames = 0;
    // Where the second's pictures went (simulation steps, drawing, the buffer swap), for
    // the --fps line.
    Uint64 stepTicks = 0;
    Uint64 drawTicks = 0;
    Uint64 swapTicks = 0;
    int fpsSteps = 0;
    int frame = 0;  // engine steps run: what options.frames counts
    int shown = 0;
    int exitCode = 0;
    float dt = kSimulationFrame;
    FramePacer pacer;
    while (true) {
        if (!platform.PumpEvents(input.Source(), dt)) {
            // Closed by the player: the picture asked for is the one on screen now.
            if (!options.screenshot.empty() && frame > 0) {
                renderer->Render();
                int w = 0;
                int h = 0;
                auto pixels = renderer->ReadScreen(w, h);
                if (!Screenshot::WritePng(options.screenshot, pixels, w, h)) exitCode = 1;
            }
            break;
        }
        renderer->SetScreenSize(platform.DrawableWidth(), platform.DrawableHeight());
        // The dish advances in whole simulation frames of fixed length, so a run is the
        // same run whatever the display's pace (the first shown frame runs one at once).
        const FramePacer::Due due = pacer.Next(dt);
        if (due.change == FramePacer::Change::FellBehind)
            std::fprintf(stderr,
                         "petri: the display cannot keep up; the dish runs slower than real "
                         "time (no simulation frame is skipped)\n");
        else if (due.change == FramePacer::Change::KeptUp)
            std::fprintf(stderr, "petri: the display keeps up again\n");
        const bool limited = options.frames >= 0;
        const Uint64 stepStart = SDL_GetPerformanceCounter();
        for (int i = 0; i < due.frames && !(limited && frame >= options.frames) &&
                        !engine.IsQuitRequested();
             ++i) {
            engine.StepWithoutDrawing(kSimulationFrame);
            ++frame;
            ++fpsSteps;
            // A picture was asked for in that step: it is drawn before anything runs on.
            if (engine.StepEndedEarly()) break;
        }
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        stepTicks += drawStart - stepStart;
        const bool lastFrame = (limited && frame >= options.frames) || engine.IsQuitRequested();
        // The picture stands as far past the last step as the real time not yet stepped,
        // in game time. A picture that is kept (a screenshot) shows the step itself, so it
        // is the same picture whatever the display's pace.
        if (ScreenshotRequests::Pending() || (lastFrame && !options.screenshot.empty())) {
            drawnPoses.SetAlpha(1.0f);
        } else {
            const double ahead = pacer.Owed() * Time::TimeScale() * Time::FramesPerStep();
            drawnPoses.SetAlpha(DrawnPoses::AlphaBetween(engine.GetClock().fixedAccumulator,
                                                         ahead, Time::FixedDeltaTime()));
        }
        engine.Render();
        const Uint64 drawEnd = SDL_GetPerformanceCounter();
        drawTicks += drawEnd - drawStart;
        ++shown;
        for (const std::string& path : ScreenshotRequests::Take()) {
            int w = 0;
            int h = 0;
            auto pixels = renderer->ReadScreen(w, h);
            if (Screenshot::WritePng(path, pixels, w, h)) {
                std::fprintf(stderr, "Screenshot: wrote %s\n", path.c_str());
            } else {
                exitCode = 1;
            }
        }
        if (lastFrame && !options.screenshot.empty()) {
            int w = 0;
            int h = 0;
            auto pixels = renderer->ReadScreen(w, h);
            if (!Screenshot::WritePng(options.screenshot, pixels, w, h)) exitCode = 1;
        }
        const Uint64 swapStart = SDL_GetPerformanceCounter();
        platform.Swap();
        swapTicks += SDL_GetPerformanceCounter() - swapStart;
        if (shown == 1) timingStart = SDL_GetPerformanceCounter();
        if (options.reportFps) {
            ++fpsFrames;
            const Uint64 at = SDL_GetPerformanceCounter();
            const double seconds = static_cast<double>(at - fpsStart) / frequency;
            if (seconds >= 1.0) {
                const std::string fields = options.reportFields ? options.reportFields() : "";
                // Milliseconds per picture.
                const auto perPicture = [&](Uint64 ticks) {
                    return static_cast<double>(ticks) * 1000.0 / frequency / fpsFrames;
                };
                std::printf(
                    "fps=%.1f draw_calls=%zu vertices=%zu steps=%.1f step_ms=%.2f draw_ms=%.2f "
                    "swap_ms=%.2f%s%s\n",
                    fpsFrames / seconds, renderer->LastDrawCalls(), renderer->LastVertices(),
                    fpsSteps / seconds, perPicture(stepTicks), perPicture(drawTicks),
                    perPicture(swapTicks), fields.empty() ? "" : " ", fields.c_str());
                std::fflush(stdout);
                fpsStart = at;
                fpsFrames = 0;
                fpsSteps = 0;
                stepTicks = drawTicks = swapTicks = 0;
            }
        }
        if (lastFrame) break;

        // Honour the game's frame-rate cap (vsync may already hold us back).
        if (Time::TargetFrameRate() > 0) {
            double budget = 1.0 / Time::TargetFrameRate();
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
        // Without vsync, while bodies move, every picture is a new one (drawn further
        // between the steps): the loop draws as often as it can. A still dish would only
        // draw the same picture again, so then it waits for the next simulation frame.
        if (!drawnPoses.Moving()) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            const double wait = kSimulationFrame - (pacer.Owed() + spent);
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::min(static_cast<float>(static_cast<double>(now - last) / frequency),
                      kMaxFrameTime);
        last = now;
    }
    if (shown > 1 && timingStart) {
        double seconds = static_cast<double>(SDL_GetPerformanceCounter() - timingStart) / frequency;
        char line[200];
        std::snprintf(
            line, sizeof line,
            "Desktop: %d frames in %.2f s (%.1f frames per second, %zu draw calls per frame, "
            "%zu vertices in the last)",
            shown - 1, seconds, seconds > 0 ? (shown - 1) / seconds : 0.0,
            renderer->LastDrawCalls(), renderer->LastVertices());
        Log::Debug(line);
    }
    // The scene's objects may outlive this call; the renderer and fonts do not.
    ScreenshotRequests::SetTaken(false);
    hook->renderer = nullptr;
    forgetDrawnPoses();
    TextMeasurer::Install(nullptr);
    return exitCode;
}

}  // namespace petri::engine::backend
