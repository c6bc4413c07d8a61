#pragma once
// Small scenes that exercise the platform rather than the game: the end-to-end picture
// check and two rendering checks. They build headless too; the window shows them.

namespace petri::engine {
class Engine;
}

namespace petri {

/// Registers "E2E" (a lit body model, a render-texture view, a model inside the UI and a
/// panel with Chinese, Japanese, Korean and English labels; it logs where each of them
/// is on screen as "e2e: ..." lines), "Spheres" (1,000 lit spheres, each with its own
/// material) and "Lens" (an orthographic camera through the fish-eye pass, and a canvas
/// drawn into a texture shown on a quad).
void RegisterCheckScenes(engine::Engine& engine);

}  // namespace petri
