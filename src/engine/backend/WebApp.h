#pragma once
// The browser entry point: the page's canvas, the WebGL 2 renderer, Web Audio sound, touch
// and mouse input and the frame loop that the browser drives (one frame per animation
// frame).

#include <cstddef>
#include <functional>
#include <string>

#include "engine/render/FrameSharpness.h"

namespace petri::engine {
class Engine;
}

namespace petri::engine::backend {

struct WebOptions {
    /// Scene to load once the real backends are in place (empty: keep the loaded one).
    std::string scene;
    /// Each frame advances the game by exactly 1/60 s instead of the measured time, so a
    /// page driven by a test runs the same frames every time.
    bool fixedStep = false;
    /// Print the frames a second and the draw calls to the console once a second.
    bool reportFps = false;
    /// More fields for that line (say, the population); empty: none.
    std::function<std::string()> reportFields;
    /// Most pixels the 3D scene is drawn at before it is scaled up to the canvas (0: the
    /// canvas's own size); the UI and its text always draw at the canvas's full size. A
    /// phone at three device pixels per CSS pixel has about 3 million; browsers that draw
    /// WebGL in software fill the scene's pixels one by one on the CPU.
    std::size_t scenePixels = kDefaultScenePixels;
    static constexpr std::size_t kDefaultScenePixels = 1'000'000;
    /// Most pixels the whole canvas has (0: CSS pixels times the device pixel ratio). A
    /// larger screen gets a canvas with fewer pixels per CSS pixel, which the browser
    /// scales up to the page: every pass of the frame fills fewer pixels, and the UI, laid
    /// out in CSS pixels, keeps its size. Never fewer than one pixel per CSS pixel (or the
    /// device's own ratio where that is less), so text stays readable. The default is
    /// about two pixels per CSS pixel on a phone, sharp text at a third of the pixels of
    /// a three-times screen; a browser drawing WebGL in software gets one pixel per CSS
    /// pixel, about three times the frame rate of two.
    std::size_t framePixels = kAutoFramePixels;
    static constexpr std::size_t kAutoFramePixels = static_cast<std::size_t>(-1);
    static constexpr std::size_t kDefaultFramePixels = 1'400'000;
    static constexpr std::size_t kSoftwareFramePixels = 1;
    /// The player's sharpness (its preference), used unless `framePixels` is given.
    Sharpness sharpness = Sharpness::Standard;
};

/// Opens the canvas and installs the real backends on `engine`, then hands the frame loop
/// to the browser. Returns only when the canvas cannot be opened (1) or the scene is
/// unknown (2); otherwise the page keeps running the game until it is closed.
int RunWeb(Engine& engine, const WebOptions& options);

}  // namespace petri::engine::backend
