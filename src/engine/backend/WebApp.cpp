#include "engine/backend/WebApp.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/FontLibrary.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/OpenAlAudio.h"
#include "engine/backend/SdlPlatform.h"
#include "engine/backend/WebPage.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/DrawnPoses.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/FrameSharpness.h"
#include "engine/render/PixelBudget.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/ui/TextMeasurer.h"

// Fetches a font file from the page's folder into the file system at `path`, then tells the
// game (petri_face_arrived) whether it came.
EM_JS(void, petri_fetch_face, (const char* name, const char* path, void* loop, int face), {
    var file = UTF8ToString(name);
    var target = UTF8ToString(path);
    var done = function (ok) { Module._petri_face_arrived(loop, face, ok ? 1 : 0); };
    fetch('fonts/' + file).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
    }).then(function (bytes) {
        FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
        FS.writeFile(target, new Uint8Array(bytes));
        done(true);
    }, function (e) {
        console.warn('petri: the fuller face ' + file + ' did not arrive: ' + e);
        if (Module.petriPage && Module.petriPage.faceMissing) Module.petriPage.faceMissing();
        done(false);
    });
});

namespace petri::engine::backend {

namespace {

constexpr float kSimulationFrame = FramePacer::kSimulationFrame;
// CSS pixels are 1/96 inch.
constexpr float kCssDpi = 96.0f;

class RenderHook : public EngineSystem {
public:
    explicit RenderHook(GlRenderer* renderer) : renderer(renderer) {}
    void Render() override { renderer->Render(); }
    GlRenderer* renderer;
};

// Everything one page holds for as long as it is open.
struct WebLoop {
    Engine* engine = nullptr;
    WebOptions options;
    SdlPlatform platform;
    FontLibrary fonts;
    std::unique_ptr<GlRenderer> renderer;
    // Where each picture draws the bodies, between the last two physics steps.
    DrawnPoses drawnPoses;
    FrameSharpness* sharpness = nullptr;  // the engine's; decides the canvas's pixels
    int cssWidth = 0;
    int cssHeight = 0;
    double pixelRatio = 0.0;  // canvas pixels per CSS pixel
    double last = 0.0;
    double fpsStart = 0.0;
    int fpsFrames = 0;
    double sinceFrame = 0.0;
    // The dish's frames for the real time between the browser's calls.
    FramePacer pacer;
    std::uint64_t frame = 0;  // pictures drawn
};

// The page's faces are cut down to the interface's own texts; a name may hold any
// character, so the larger faces wait beside the page and come when a text first needs one.
constexpr const char* kFullerFolder = "/fonts-fuller/";
const char* FullerFile(FontFace face) {
    return face == FontFace::FullerHangul ? "fuller-hangul.otf" : "fuller-han.otf";
}

void AskForFullerFaces(WebLoop& loop) {
    loop.fonts.OnFullerFaceWanted([&loop](FontFace face) {
        const std::string path = std::string(kFullerFolder) + FullerFile(face);
        petri_fetch_face(FullerFile(face), path.c_str(), &loop, static_cast<int>(face));
    });
}

// The canvas fills the page (its CSS size); its pixels follow the device pixel ratio,
// within the frame's pixel budget.
void FitCanvas(WebLoop& loop) {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = PixelRatioWithin(cssW, cssH, emscripten_get_device_pixel_ratio(),
                                          loop.sharpness->FramePixels());
    const int w = std::max(1, static_cast<int>(std::lround(cssW)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH)));
    const auto [pixelsW, pixelsH] = CanvasPixels(cssW, cssH, ratio);
    // SDL sets the canvas back to CSS size times the device ratio on the browser's resize
    // events, so the canvas's own size is checked too.
    int canvasW = 0;
    int canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    if (w == loop.cssWidth && h == loop.cssHeight && ratio == loop.pixelRatio &&
        canvasW == pixelsW && canvasH == pixelsH)
        return;
    loop.cssWidth = w;
    loop.cssHeight = h;
    loop.pixelRatio = ratio;
    emscripten_set_canvas_element_size("#canvas", pixelsW, pixelsH);
    Device::SetDpi(static_cast<float>(kCssDpi * ratio));
    loop.platform.UpdateDrawableSize();
    loop.renderer->SetScreenSize(loop.platform.DrawableWidth(), loop.platform.DrawableHeight());
}

void Frame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    const double now = emscripten_get_now() / 1000.0;
    double elapsed = now - loop.last;
    loop.last = now;
    // The browser calls once per display refresh; a lower frame-rate cap skips calls.
    if (!loop.options.fixedStep && Time::TargetFrameRate() > 0) {
        loop.sinceFrame += elapsed;
        const double budget = 1.0 / Time::TargetFrameRate();
        // A little slack, so a cap equal to the refresh rate never drops a frame.
        if (loop.sinceFrame < budget * 0.9) return;
        elapsed = loop.sinceFrame;
        loop.sinceFrame = 0.0;
    }
    // The game advances only in whole simulation frames of fixed length, however the
    // browser paces its calls (a refresh of 120 Hz, a busy tab, a late frame), so the run
    // in the page is the run a replay or a resume rebuilds.
    int due = 1;
    if (!loop.options.fixedStep) {
        const FramePacer::Due paced = loop.pacer.Next(elapsed);
        due = paced.frames;
        if (paced.change == FramePacer::Change::FellBehind)
            std::printf("petri: the page cannot keep up; the dish runs slower than real time\n");
        else if (paced.change == FramePacer::Change::KeptUp)
            std::printf("petri: the page keeps up again\n");
    }

    FitCanvas(loop);
    InputSystem& input = InputSystem::Ensure(*loop.engine);
    // Touches that come in a call without a frame wait in the queue for the next one.
    loop.platform.PumpEvents(
        input.Source(), static_cast<float>(std::min(elapsed, FramePacer::kMaxFrameTime)));
    // Nothing moved since the last picture: the canvas keeps it. While bodies move, a call
    // between two frames draws them further on their way.
    if (due == 0 && !loop.drawnPoses.Moving()) return;
    for (int i = 0; i < due && !loop.engine->IsQuitRequested(); ++i) {
        loop.engine->StepWithoutDrawing(kSimulationFrame);
        if (loop.engine->StepEndedEarly()) break;
    }
    // The picture stands as far past the last physics step as the game time the frames
    // left unstepped and the real time not yet simulated.
    const double ahead = loop.pacer.Owed() * Time::TimeScale() * Time::FramesPerStep();
    loop.drawnPoses.SetAlpha(DrawnPoses::AlphaBetween(loop.engine->GetClock().fixedAccumulator,
                                                      loop.options.fixedStep ? 0.0 : ahead,
                                                      Time::FixedDeltaTime()));
    loop.engine->Render();
    ++loop.frame;
    if (loop.frame == 1) WebPage::FirstFrameDrawn();
    // Pictures the game asks for have nowhere to go in a page.
    ScreenshotRequests::Take();
    if (loop.options.reportFps) {
        ++loop.fpsFrames;
        const double seconds = now - loop.fpsStart;
        if (seconds >= 1.0) {
            const std::string fields = loop.options.reportFields ? loop.options.reportFields() : "";
            const auto [sceneW, sceneH] = loop.renderer->LastSceneSize();
            std::printf("fps=%.1f draw_calls=%zu scene=%dx%d%s%s\n", loop.fpsFrames / seconds,
                        loop.renderer->LastDrawCalls(), sceneW, sceneH, fields.empty() ? "" : " ",
                        fields.c_str());
            std::fflush(stdout);
            loop.fpsStart = now;
            loop.fpsFrames = 0;
        }
    }
}

}  // namespace

int RunWeb(Engine& engine, const WebOptions& options) {
    auto loop = std::make_unique<WebLoop>();
    loop->engine = &engine;
    loop->options = options;
    if (!loop->platform.Open("Petri", 390, 844, true)) {
        std::fprintf(stderr, "petri: cannot open the canvas (WebGL 2 is needed)\n");
        return 1;
    }
    if (loop->fonts.Init()) TextMeasurer::Install(&loop->fonts);
    AskForFullerFaces(*loop);
    loop->renderer = std::make_unique<GlRenderer>(loop->fonts);
    if (!loop->renderer->Init()) {
        std::fprintf(stderr, "petri: WebGL refused the shaders\n");
        TextMeasurer::Install(nullptr);
        return 1;
    }
    loop->renderer->SetScenePixelBudget(options.scenePixels);
    // The player's sharpness picks the canvas's pixels (looked at every frame, so a change
    // re-fits the canvas at once); a budget in the page's address wins for this page load.
    const std::size_t standardPixels = WebPage::SoftwareWebGl() ? WebOptions::kSoftwareFramePixels
                                                                : WebOptions::kDefaultFramePixels;
    std::optional<std::size_t> fixedPixels;
    if (options.framePixels != WebOptions::kAutoFramePixels) fixedPixels = options.framePixels;
    loop->sharpness = engine.AddSystem(
        std::make_unique<FrameSharpness>(standardPixels, fixedPixels, options.sharpness));
    FitCanvas(*loop);
    engine.AddSystem(std::make_unique<RenderHook>(loop->renderer.get()));
    // The loop lives as long as the page, so physics and the renderer may keep its poses.
    if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->SetDrawnPoses(&loop->drawnPoses);
    loop->renderer->SetDrawnPoses(&loop->drawnPoses);
    Animator::SetPosingForCameras(true);

    auto audio = std::make_unique<OpenAlAudio>();
    // The device plays the sound; the game's frames say how long each sound lasts.
    if (audio->Open()) AudioSystem::Ensure(engine).UseDevice(std::move(audio));
    InputSystem::Ensure(engine);
    WebPage::Install();
    ScreenshotRequests::SetTaken(true);

    if (!options.scene.empty() && !engine.LoadSceneNow(options.scene)) {
        std::fprintf(stderr, "petri: no scene named \"%s\"\n", options.scene.c_str());
        if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->SetDrawnPoses(nullptr);
        return 2;
    }
    loop->last = emscripten_get_now() / 1000.0;
    loop->fpsStart = loop->last;
    // The page owns the loop from here on; it lives as long as the page.
    emscripten_set_main_loop_arg(&Frame, loop.release(), 0, 1);
    return 0;
}

}  // namespace petri::engine::backend

extern "C" {

/// A fuller face fetched by petri_fetch_face has arrived: every text is laid out and drawn
/// again with it. Or it has not: the boxes stay, and the next text that needs it asks again.
EMSCRIPTEN_KEEPALIVE void petri_face_arrived(void* loopPointer, int face, int ok) {
    using namespace petri::engine::backend;
    auto* loop = static_cast<WebLoop*>(loopPointer);
    if (!loop) return;
    const auto which = static_cast<FontFace>(face);
    if (!ok) {
        loop->fonts.FaceMissed(which);
        return;
    }
    if (!loop->renderer) return;
    loop->renderer->RedrawTexts();
    loop->fonts.UseFace(which, std::string(kFullerFolder) + FullerFile(which));
    std::printf("petri: fuller face %s ready\n", FullerFile(which));
    std::fflush(stdout);
}

}  // extern "C"
