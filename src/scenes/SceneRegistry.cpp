#include "scenes/SceneRegistry.h"

#include <memory>
#include <string>

#include "domain/SharedNames.h"
#include "engine/core/Engine.h"
#include "scenes/LibraryScene.h"
#include "scenes/MainScene.h"
#include "scenes/RunSession.h"
#include "scenes/SandboxScene.h"

namespace petri {

void RegisterScenes(engine::Engine& engine, const GameStartOptions& options) {
    // Starting at once is for the first run only: a run the player starts later, after a
    // visit to the library, waits for the Start button.
    auto startPending = std::make_shared<bool>(options.startRunAtOnce);
    const bool report = options.reportRuns;
    const int cap = options.populationCap;
    RunSession* session = options.session;
    engine.RegisterScene(std::string(SharedNames::MainScene),
                         [startPending, report, cap, session](engine::Scene& scene) {
                             MainStartOptions start;
                             start.startRunAtOnce = *startPending;
                             start.reportRun = report;
                             start.populationCap = cap;
                             *startPending = false;
                             if (session) session->SceneBuilding(start);
                             BuildMainScene(scene, start);
                         });
    auto pickPending = std::make_shared<std::string>(options.pickDesigns);
    engine.RegisterScene(std::string(SharedNames::LibraryScene),
                         [pickPending, session](engine::Scene& scene) {
                             LibraryStartOptions start;
                             start.pickDesigns = *pickPending;
                             start.session = session;
                             pickPending->clear();
                             BuildLibraryScene(scene, start);
                         });
    engine.RegisterScene("Sandbox", [](engine::Scene& scene) { BuildSandboxScene(scene); });
}

}  // namespace petri
