// Petri's entry point: reads the command line, then runs the game in a window or headless.

#include <CLI/CLI.hpp>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/DesignCodeCommands.h"
#include "app/HeadlessRunner.h"
#include "app/LanguageFallback.h"
#include "app/OutputOptions.h"
#include "app/RunCommands.h"
#include "app/StopSignals.h"
#include "app/UiScript.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/StandardSystems.h"
#include "library/SharpnessPreference.h"
#include "scenes/CheckScenes.h"
#include "scenes/DesignPicker.h"
#include "scenes/LayerCheckScene.h"
#include "scenes/RunCsv.h"
#include "scenes/TraitCsv.h"
#include "sandbox/SandboxReport.h"
#include "scenes/DesignRun.h"
#include "scenes/RunSession.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SharedStateSetup.h"

#ifdef PETRI_HAS_DESKTOP
#include "engine/backend/DesktopApp.h"
#endif
#ifdef PETRI_HAS_WEB
#include "engine/backend/WebApp.h"
#endif

namespace {

// A folder of this run's own, removed whole when the run ends.
struct PrivateTemporaryFolder {
    std::string path;
    ~PrivateTemporaryFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Holds the data folder for this run. When the folder cannot be used (a file stands where
// it should be, or it cannot be written) or another running copy holds it, this copy says
// so and works in a private temporary folder instead, so nothing is written where it would
// fail or overwrite another copy's saves.
std::unique_ptr<petri::engine::DataFolderLock> LockDataFolder(PrivateTemporaryFolder& fallback) {
    using petri::engine::AppFolders;
    const std::string folder = AppFolders::PrivateDataFolder();
    std::string why;
    if (const std::string problem = petri::DataFolderProblem(folder); !problem.empty()) {
        why = "petri: cannot use the data folder " + folder + ": " + problem +
              " (choose another with --data-dir)";
    } else if (auto lock = petri::engine::DataFolderLock::TryAcquire(folder)) {
        return lock;
    } else {
        why = "petri: the data folder " + folder + " is in use by another running copy";
    }
    std::string temp = (std::filesystem::temp_directory_path() / "petri-XXXXXX").string();
    if (::mkdtemp(temp.data()) == nullptr) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return nullptr;
    }
    fallback.path = temp;
    std::fprintf(stderr,
                 "%s; this copy runs with a private temporary folder, and nothing it saves is "
                 "kept\n",
                 why.c_str());
    AppFolders::SetPrivateDataFolder(temp);
    return petri::engine::DataFolderLock::TryAcquire(temp);
}

// A CLI11 check that refuses an empty value, saying what the option needs.
CLI::Validator NonEmpty(std::string needs) {
    return CLI::Validator(
        [needs](std::string& value) {
            return value.empty() ? "is empty; it needs " + needs : std::string();
        },
        "");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace petri;
    AppOptions options;
    CLI::App cli{"Petri: design microscopic life and watch it live in a dish."};
    cli.add_flag("--headless", options.headless, "Run without a window (no GPU, no sound device)");
    cli.add_option("--frames", options.frames, "Stop after N frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", options.scene, "Scene to open (default: the library)");
    cli.add_option("--data-dir", options.dataDir, "Private data folder (saves and preferences)")
        ->check(NonEmpty("a folder, e.g. --data-dir ~/petri-saves"));
    cli.add_option("--assets-dir", options.assetsDir, "Installation data folder (packaged assets)");
    cli.add_option("--seed", options.seed, "Seed the random source for a repeatable run");
    cli.add_option("--size", options.size, "Window size, WxH (default 540x960)")
        ->check([](const std::string& s) {
            return ParseSize(s) ? std::string() : SizeProblem(s);
        });
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame");
    cli.add_option("--script", options.script, "Drive the UI from a script of clicks, drags and waits");
    cli.add_flag("--verbose", options.verbose, "Print the debug log to stderr");
    cli.add_option("--stats-csv", options.statsCsv,
                   "Write the run's per-second counts as CSV to FILE");
    cli.add_option("--lineage-csv", options.lineageCsv,
                   "Write one row per unit that lived in the dish as CSV to FILE");
    cli.add_option("--trait-csv", options.traitCsv,
                   "Write each design's trait means and signal shares per second as CSV to FILE");
    bool fps = false;
    bool vsync = true;
    bool generalShaders = false;
    cli.add_flag("--general-shaders", generalShaders,
                 "In a window: draw with each shader's general program instead of the variant "
                 "for each style (slower; the picture must be the same)");
    bool everyLayer = false;
    cli.add_flag("--every-layer", everyLayer,
                 "In a window: draw every interface quad, blended, even those an opaque one hides "
                 "(slower; the picture must be the same)");
    cli.add_flag("--fps", fps, "In a window: print frames a second, draw calls and the population once a second");
    cli.add_option("--vsync", vsync,
                   "In a window: wait for the display between frames (1) or not (0)");
    std::string designs;
    cli.add_option("--designs", designs,
                   "Start a run in the dish at once with these designs: all, or ID,ID,...")
        ->check(NonEmpty("all, or design ids separated by commas, e.g. --designs 1001,1002"));
    int maxUnits = 0;
    cli.add_option("--max-units", maxUnits, "Population cap of every run (default: the library's choice)")
        ->check(CLI::Range(1, 5000));
    std::optional<std::string> exportDesign;
    std::optional<std::string> importDesign;
    auto* exportOption = cli.add_option("--export-design", exportDesign,
                                        "Print the share code of the stored or default design ID");
    cli.add_option("--import-design", importDesign,
                   "Store the design a share code holds as a new design and print its id")
        ->excludes(exportOption);
#ifdef PETRI_HAS_WEB
    // The page passes these from its address (?seed=1&fixed-step&report).
    bool fixedStep = false;
    bool report = false;
    cli.add_flag("--fixed-step", fixedStep, "In the page: advance exactly 1/60 s a frame");
    cli.add_flag("--report", report,
                 "In the page: print the dish's table each simulated second to the console");
    std::size_t scenePixels = engine::backend::WebOptions::kDefaultScenePixels;
    cli.add_option("--scene-pixels", scenePixels,
                   "In the page: most pixels the dish is drawn at before it is scaled up to "
                   "the screen (0: the screen's own size)");
    std::size_t framePixels = engine::backend::WebOptions::kAutoFramePixels;
    cli.add_option("--frame-pixels", framePixels,
                   "In the page: most pixels the canvas has, scaled up by the browser to the "
                   "page (0: CSS pixels times the device pixel ratio; not given: about two "
                   "pixels per CSS pixel on a phone, one where WebGL is drawn in software)");
#endif
    std::string replayFile;
    bool verify = false;
    auto* replayOption = cli.add_option(
        "--replay", replayFile, "Play the run in a run file from its start, then play on");
    cli.add_flag("--verify", verify,
                 "With --headless --replay: print the table, exit 0 only when the run ends as "
                 "the file says")
        ->needs(replayOption);
    replayOption->excludes(cli.get_option("--designs"));
    CLI11_PARSE(cli, argc, argv);
    ApplyOutputOptions(options);
#ifdef PETRI_HAS_WEB
    // The page's files: the packed data, and the private folder the page keeps in the
    // browser's storage.
    if (options.assetsDir.empty()) options.assetsDir = "/assets";
    if (options.dataDir.empty()) options.dataDir = "/data";
#endif
    if (!options.statsCsv.empty()) {
        std::string error;
        if (!RunCsv::CheckTarget(options.statsCsv, error)) {
            std::fprintf(stderr, "petri: --stats-csv: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.traitCsv.empty()) {
        std::string error;
        if (!TraitTable::CheckTarget(options.traitCsv, error)) {
            std::fprintf(stderr, "petri: --trait-csv: %s\n", error.c_str());
            return 2;
        }
    }

    if (!options.dataDir.empty()) engine::AppFolders::SetPrivateDataFolder(options.dataDir);
    if (!options.assetsDir.empty()) engine::AppFolders::SetInstallDataFolder(options.assetsDir);
    PrivateTemporaryFolder privateFallback;
    const auto dataLock = LockDataFolder(privateFallback);
    if (!dataLock) return 3;
    if (exportDesign || importDesign) {
        // A private temporary folder would keep nothing: the commands refuse to run in one.
        if (!privateFallback.path.empty()) return 3;
        return exportDesign ? ExportDesignCommand(*exportDesign) : ImportDesignCommand(*importDesign);
    }
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    } else {
        engine::Random::SeedFromEntropy();
    }

    // The trait drift table outlives the engine that feeds it (the page's lives on the heap
    // as the engine does).
#ifdef PETRI_HAS_WEB
    TraitTable& traitTable = *new TraitTable;
#else
    TraitTable traitTable;
#endif
    traitTable.path = options.traitCsv;

    // Input, UI, physics and audio run in every build, window or not.
#ifdef PETRI_HAS_WEB
    // The browser goes on running frames after main has handed it the loop and its stack
    // is reused: the engine lives on the heap for the life of the page.
    engine::StandardEngine& engine = *new engine::StandardEngine;
#else
    engine::StandardEngine engine;
#endif
    RegisterBuiltInScenes(engine);
    RegisterCheckScenes(engine);
    RegisterLayerCheckScene(engine);
    // A run straight from the command line: the library ticks the designs and presses
    // Play, and the dish starts by itself (reporting each second when headless).
    GameStartOptions start;
    start.reportRuns = options.headless;
    start.lineageCsv = options.lineageCsv;
    start.traitTable = &traitTable;
#ifdef PETRI_HAS_WEB
    start.reportRuns = report;
#endif
    if (maxUnits > 0) start.populationCap = maxUnits;
    if (!designs.empty()) {
        std::string error;
        if (!CheckDesignList(designs, error)) {
            std::fprintf(stderr, "petri: --designs: %s\n", error.c_str());
            return 2;
        }
        start.pickDesigns = designs;
        start.startRunAtOnce = true;
        // Every way into a run goes through the library's own selection.
        if (options.scene.empty() || options.scene == "Main") options.scene = "Library";
    }
    if (verify && !options.headless) {
        std::fprintf(stderr, "petri: --verify checks a headless replay; add --headless\n");
        return 2;
    }
    // Every run in the dish is recorded, saved in the data folder, and can be replayed.
    auto* session = engine.AddSystem(std::make_unique<RunSession>());
    start.session = session;
    std::optional<RunRecord> replay;
    if (!replayFile.empty()) {
        std::string error;
        replay = LoadRunFile(replayFile, error);
        if (!replay) {
            std::fprintf(stderr, "petri: --replay %s: %s\n", replayFile.c_str(), error.c_str());
            return 2;
        }
        SetUpSharedState(engine);
        session->Replay(*replay, !options.headless);
        options.scene = "Main";
        if (options.headless && options.frames < 0)
            options.frames = static_cast<int>(replay->frames);
    }
    // A verifying replay checks a run; it is not the player's run to keep.
    if (!verify)
        session->SetSavePath(engine::AppFolders::PrivateDataFolder() + "/" +
                             RunSession::kSaveName);
    QuitOnTerminate(engine);
    RegisterScenes(engine, start);
    // Headless, the demo prints its statistics once a simulated second.
    sandbox::SandboxReport::printEachSecond = options.headless;
#ifdef PETRI_HAS_WEB
    sandbox::SandboxReport::printEachSecond = report;
#endif
    if (!options.script.empty() && !InstallUiScript(engine, options.script)) return 2;
    std::string scene = ResolveStartScene(engine, options.scene);
    if (scene.empty()) {
        std::fprintf(stderr, "petri: no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }

    // The window: opened by the desktop backend when it is built and a display exists.
    int status = -1;
#ifdef PETRI_HAS_DESKTOP
    if (!options.headless) {
        if (engine::backend::DesktopDisplayAvailable()) {
            engine::backend::DesktopOptions desktop;
            if (auto size = ParseSize(options.size)) {
                desktop.width = size->width;
                desktop.height = size->height;
            }
            desktop.frames = options.frames;
            desktop.screenshot = options.screenshot;
            desktop.reportFps = fps;
            desktop.shaderVariants = !generalShaders;
            desktop.layerCuts = !everyLayer;
            desktop.reportFields = [] {
                return "population=" + std::to_string(DataCenter::population);
            };
            desktop.vsync = vsync;
            if (const char* cjk = std::getenv("PETRI_CJK_FONT"); cjk && *cjk)
                desktop.cjkFontFile = cjk;
            desktop.fontsReady =
                [&engine](const std::function<bool(const std::string&)>& canDraw) {
                    WatchLanguageFonts(engine, canDraw);
                };
            desktop.scene = scene;
            status = engine::backend::RunDesktop(engine, desktop);
        } else {
            std::fprintf(stderr, "petri: no display found; running headless instead\n");
        }
    }
#elif defined(PETRI_HAS_WEB)
    if (!options.headless) {
        engine::backend::WebOptions web;
        web.scene = scene;
        web.fixedStep = fixedStep;
        web.scenePixels = scenePixels;
        web.framePixels = framePixels;
        web.sharpness = SharpnessPreference::Load();
        web.reportFps = fps;
        web.reportFields = [] { return "population=" + std::to_string(DataCenter::population); };
        // The browser runs the frames from here on; main returns only on failure.
        status = engine::backend::RunWeb(engine, web);
        if (status == 0) return 0;
    }
#else
    if (!options.headless)
        std::fprintf(stderr, "petri: no window backend in this build; running headless\n");
#endif
    if (status < 0) {
        InstallStopSignals();
        if (!options.screenshot.empty())
            std::fprintf(stderr,
                         "petri: --screenshot needs a window; no picture in a headless run\n");
        status = RunHeadless(engine, scene, options);
        if (status == 0 && verify) status = ReportVerifiedReplay(*session, *replay);
    }
    FinishDesignRun();
    FinishOutput();
    bool traitTableFailed = false;
    if (!traitTable.path.empty()) {
        std::string error;
        traitTableFailed = !traitTable.Write(error);
        if (traitTableFailed) std::fprintf(stderr, "petri: --trait-csv: %s\n", error.c_str());
    }
    // The process is about to end by the signal, before the dish closes: the run is saved
    // here as closing would save it.
    if (StopSignalReceived()) session->SaveNow();
    // Saves are written off the game thread: the last one lands before the process ends
    // by the signal (a normal end finishes it when the engine closes).
    session->FinishSaves();
    EndByStopSignal();
    if (DesignPicker::failed) return 2;
    // A report that could not be written is a failed run, whatever else went well.
    if (RunCsv::Failed() || traitTableFailed) return 4;
    return status;
}
