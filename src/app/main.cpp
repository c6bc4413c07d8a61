#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Petri"};
    bool headless = false;
    int frames = -1;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after N frames");
    CLI11_PARSE(app, argc, argv);
    petri::engine::Engine engine;
    engine.RegisterScene("Empty", [](petri::engine::Scene&) {});
    engine.LoadSceneNow("Empty");
    engine.Run(frames < 0 ? 120 : frames);
    return 0;
}
