#pragma once
// The browser entry point: the page's canvas, the WebGL 2 renderer, Web Audio sound, touch
// and mouse input and the frame loop that the browser drives (one frame per animation
// frame).

#include <cstddef>
#include <functional>
#include <string>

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
};

/// Opens the canvas and installs the real backends on `engine`, then hands the frame loop
/// to the browser. Returns only when the canvas cannot be opened (1) or the scene is
/// unknown (2); otherwise the page keeps running the game until it is closed.
int RunWeb(Engine& engine, const WebOptions& options);

}  // namespace petri::engine::backend
