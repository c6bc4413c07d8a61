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
    std::string lineageCsv;
    /// Write each design's trait drift per second as CSV to this file (empty: none).
    std::string traitCsv;
};

struct WindowSize {
    int width;
    int height;
};

/// Parses "WxH" with both sides between 64 and 8192; nullopt otherwise.
std::optional<WindowSize> ParseSize(const std::string& text);

/// What is wrong with a window size text ParseSize refuses, for the player: the form and
/// the bounds of each side.
std::string SizeProblem(const std::string& text);

/// Why the private data folder `folder` cannot hold the game's saves ("" when it can):
/// a file stands where the folder or one of its parents should be, or the folder cannot be
/// written. Never throws.
std::string DataFolderProblem(const std::string& folder);

/// Registers the small scenes the app always has (a test scene for smoke runs).
void RegisterBuiltInScenes(engine::Engine& engine);

/// The scene to open: the one asked for, else "Library", else "Main", else the built-in
/// test scene. Empty when the one asked for does not exist.
std::string ResolveStartScene(engine::Engine& engine, const std::string& requested);

}  // namespace petri
