#pragma once
// The command-line options of the petri executable.

#include <cstdint>
#include <optional>
#include <string>

namespace petri::engine {
class Engine;
}

namespace petri {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: until quit (window) or the headless default
    std::string scene;
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    std::string size = "540x960";
    std::string screenshot;
    std::string script;
    /// Echo the debug log to stderr.
    bool verbose = false;
    /// Write the run's per-second table as CSV to this file (empty: none).
    std::string statsCsv;
};

struct WindowSize {
    int width;
    int height;
};

/// Parses "WxH" with both sides between 64 and 8192; nullopt otherwise.
std::optional<WindowSize> ParseSize(const std::string& text);

/// Registers the small scenes the app always has (a test scene for smoke runs).
void RegisterBuiltInScenes(engine::Engine& engine);

/// The scene to open: the one asked for, else "Library", else "Main", else the built-in
/// test scene. Empty when the one asked for does not exist.
std::string ResolveStartScene(engine::Engine& engine, const std::string& requested);

}  // namespace petri
