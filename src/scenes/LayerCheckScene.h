#pragma once
// A rendering check of the interface's layers: quads drawn over others, opaque or not,
// rounded, turned, masked, part-filled, and pictures of render textures.

namespace petri::engine {
class Engine;
}

namespace petri {

/// Registers "Layers": eight cells, each an under square with a mark on it and a cover of
/// the same size drawn over both (a plain opaque panel, a translucent one, a rounded one,
/// one turned, one masked to its left half, one filled halfway, a texture drawn on its left
/// half only, a texture cleared to an opaque colour). It logs each cell's place on screen
/// as "layers: NAME x y w h" lines.
void RegisterLayerCheckScene(engine::Engine& engine);

}  // namespace petri
