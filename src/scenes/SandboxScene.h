#pragma once
// The cell evolution demo "Sandbox": a round dish of drifting cells of four kinds, a
// camera that turns with a swipe, the statistics labels and a button back to the library.
//
// Every value the scene chooses is in SandboxSceneValues (SandboxScene.cpp), so the demo
// can be tuned in one place.

namespace petri::engine {
class Scene;
}

namespace petri {

/// The scene the demo's back button returns to: "Library" when it exists, else "Main".
const char* SandboxReturnScene();

/// Builds the scene "Sandbox" into the current scene.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace petri
