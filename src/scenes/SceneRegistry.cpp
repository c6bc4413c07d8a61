#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/MainScene.h"
#include "scenes/SandboxScene.h"

namespace petri {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("Main", [](engine::Scene& scene) { BuildMainScene(scene); });
    engine.RegisterScene("Sandbox", [](engine::Scene& scene) { BuildSandboxScene(scene); });
}

}  // namespace petri
