// Petri's entry point: reads the command line, then runs the game in a window or headless.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/UiScript.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/StandardSystems.h"
#include "scenes/CheckScenes.h"
#include "scenes/DesignRun.h"
#include "scenes/SceneRegistry.h"

#ifdef PETRI_HAS_DESKTOP
#include "engine/backend/DesktopApp.h"
#endif


int main(int argc, char** argv) {
    using namespace petri;
    AppOptions options;
    CLI::App cli{"Petri: design microscopic life and watch it live in a dish."};
    cli.add_flag("--headless", options.headless, "Run without a window (no GPU, no sound device)");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", options.scene, "Scene to open (default: the library)");
    cli.add_option("--data-dir", options.dataDir, "Private data folder (saves and preferences)");
    cli.add_option("--assets-dir", options.assetsDir, "Installation data folder (packaged assets)");
    cli.add_option("--seed", options.seed, "Seed the random source for a repeatable run");
    cli.add_option("--size", options.size, "Window size, WxH (default 540x960)")
        ->check([](const std::string& s) {
            return ParseSize(s) ? std::string() : std::string("expected WxH, e.g. 540x960");
        });
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame");
    cli.add_option("--script", options.script, "Drive the UI from a script of clicks, drags and waits");
    std::string designs;
    cli.add_option("--designs", designs,
                   "Start a run in the dish at once with these designs: all, or ID,ID,...");
    CLI11_PARSE(cli, argc, argv);

    if (!options.dataDir.empty()) engine::AppFolders::SetPrivateDataFolder(options.dataDir);
    if (!options.assetsDir.empty()) engine::AppFolders::SetInstallDataFolder(options.assetsDir);
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    } else {
        engine::Random::SeedFromEntropy();
    }

    // Input, UI, physics and audio run in every build, window or not.
    engine::StandardEngine engine;
    RegisterBuiltInScenes(engine);
    RegisterCheckScenes(engine);
    RegisterScenes(engine);
    // A run straight from the command line: the shared state is filled as the library
    // fills it, and the dish starts by itself (reporting each second when headless).
    if (!designs.empty()) {
        std::string error;
        if (!PrepareDesignRun(engine, designs, error)) {
            std::fprintf(stderr, "petri: --designs: %s\n", error.c_str());
            return 2;
        }
        if (options.scene.empty()) options.scene = "Main";
        EnableDesignRunStart(options.headless);
    }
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
            desktop.scene = scene;
            status = engine::backend::RunDesktop(engine, desktop);
        } else {
            std::fprintf(stderr, "petri: no display found; running headless instead\n");
        }
    }
#else
    if (!options.headless) std::fprintf(stderr, "petri: no window backend in this build; running headless\n");
#endif
    if (status < 0) {
        if (!options.screenshot.empty())
            std::fprintf(stderr, "petri: --screenshot needs a window; no picture in a headless run\n");
        status = RunHeadless(engine, scene, options);
    }
    FinishDesignRun();
    return status;
}
