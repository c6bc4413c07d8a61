#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/MainScene.h"

namespace petri {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("Main", [](engine::Scene& scene) { BuildMainScene(scene); });
}

}  // namespace petri
