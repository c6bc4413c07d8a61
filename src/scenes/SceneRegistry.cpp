/*
 * Hands the engine a builder callback for each scene name, so the start options reach a scene
 * whenever it is built. Fixed values are captured by copy; values that change between builds sit
 * behind shared pointers held by the callbacks. The library's scene receives a shared slot for run
 * settings, and the dish's callback reads the same slot on its next build.
 */
#include "scenes/SceneRegistry.h"

#include <memory>
#include <optional>
#include <string>

#include "domain/DataCenter.h"
#include "domain/RunSettings.h"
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
    // Copied out of `options`, because the callbacks may run after the caller's object is gone.
    const bool report = options.reportRuns;
    const std::optional<std::int32_t> cap = options.populationCap;
    const std::string lineageCsv = options.lineageCsv;
    RunSession* session = options.session;
    TraitTable* traitTable = options.traitTable;
    // The library's Play leaves the run's settings here; the dish's builder takes them.
    auto nextRun = std::make_shared<std::optional<RunSettings>>();
    engine.RegisterScene(std::string(SharedNames::MainScene),
                         [startPending, report, cap, nextRun, lineageCsv, traitTable,
                          session](engine::Scene& scene) {
                             MainStartOptions start;
                             start.lineageCsv = lineageCsv;
                             start.traitTable = traitTable;
                             start.startRunAtOnce = *startPending;
                             start.reportRun = report;
                             // The slot is read, not emptied, so a rebuilt dish gets the same
                             // settings until something replaces them. An empty slot falls back to
                             // the default cap and the designs selected at the moment of building.
                             start.run = nextRun->value_or(
                                 RunSettings{RunSettings::kDefaultPopulationCap,
                                             DataCenter::SelectedUnitProperty});
                             // Applied after the slot is read, so it wins: a library cap of 200
                             // with 500 given at start-up becomes 500.
                             if (cap) start.run.populationCap = *cap;
                             *startPending = false;
                             if (session) session->SceneBuilding(start);
                             BuildMainScene(scene, start);
                         });
    auto pickPending = std::make_shared<std::string>(options.pickDesigns);
    engine.RegisterScene(std::string(SharedNames::LibraryScene),
                         [pickPending, nextRun, session](engine::Scene& scene) {
                             LibraryStartOptions start;
                             start.nextRun = nextRun;
                             start.pickDesigns = *pickPending;
                             start.session = session;
                             // Emptied once handed over, so a later visit to the library does not
                             // pick again.
                             pickPending->clear();
                             BuildLibraryScene(scene, start);
                         });
    engine.RegisterScene("Sandbox", [](engine::Scene& scene) { BuildSandboxScene(scene); });
}

}  // namespace petri
