#pragma once
// The desktop entry point: a window, the GPU renderer, sound, input and the frame loop.

#include <functional>
#include <string>

namespace petri::engine {
class Engine;
}

namespace petri::engine::backend {

struct DesktopOptions {
    /// Window size in window units (portrait 9:16 by default).
    int width = 540;
    int height = 960;
    /// Frames to run before returning; -1 runs until the player closes the window or the
    /// game calls Engine::Quit.
    int frames = -1;
    /// When set, a PNG of the last frame is written here.
    std::string screenshot;
    /// Scene to load once the real backends are in place (empty: keep the loaded one).
    std::string scene;
    /// Private and installation data folders (empty: already set up by the caller).
    std::string dataDir;
    std::string assetsDir;
    /// Wait for the display's refresh between frames.
    bool vsync = true;
    /// Print the frames a second, the draw calls and the vertices submitted in the last
    /// frame, the simulation steps a second and the milliseconds a picture spent in them,
    /// in drawing and in the buffer swap to stdout once a second ("fps=<n> draw_calls=<n>
    /// vertices=<n> steps=<n> step_ms=<n> draw_ms=<n> swap_ms=<n>").
    bool reportFps = false;
    /// Draw each kind of quad and each style with a program compiled for it (false: the
    /// general programs, to show that both draw the same picture).
    bool shaderVariants = true;
    /// Draw opaque quads without blending and leave out the quads they hide (false: every
    /// quad blended, to show that both draw the same picture).
    bool layerCuts = true;
    /// More fields for that line, written after a space (say, the game's population, so a
    /// reading can be put beside what was on screen); empty: none.
    std::function<std::string()> reportFields;
    std::string title = "Petri";
    /// The Noto Sans CJK font collection (empty: the system's).
    std::string cjkFontFile;
    /// Called once the fonts are found, before the first scene loads, with a check of
    /// whether text in a font id is drawn in a face made for it; the game decides there
    /// what to show when its language cannot be drawn. The check stays valid until
    /// RunDesktop returns. Empty: nothing is checked.
    std::function<void(const std::function<bool(const std::string&)>& canDraw)> fontsReady;
};

/// True when a window can be opened (SDL finds a video device: X11 or Wayland).
bool DesktopDisplayAvailable();

/// Opens the window and installs the real backends on `engine`: the OpenGL renderer (as
/// the Render step), OpenAL sound (headless sound stays when there is no device), window
/// input into the InputSystem, the font-based text measurer and rumble. Then runs frames
/// with the measured frame time until quit or `options.frames`, writes the screenshot,
/// logs the frame rate and returns the process exit code (0 ok, 1 failure to start or
/// to write the screenshot).
int RunDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace petri::engine::backend
