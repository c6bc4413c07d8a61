#pragma once
// Registers the game's scenes with the engine.

namespace petri::engine {
class Engine;
}

namespace petri {

/// Registers "Main" (the dish) and its templates. The app calls it once at start-up.
void RegisterScenes(engine::Engine& engine);

}  // namespace petri
