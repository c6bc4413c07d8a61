#pragma once
// The sounds of the simulation scene: background music, the start chime and the burst
// sound, with the sources that play them.

namespace petri::engine {
class GameObject;
}

namespace petri {

class GameManager;

/// Adds the three audio sources to `holder` and gives them and the burst clip to `gm`.
void AttachMainSounds(GameManager& gm, engine::GameObject& holder);

}  // namespace petri
