#pragma once
// Registers the game's scenes with the engine, with the start options the app decides.

#include <cstdint>
#include <optional>
#include <string>

namespace petri::engine {
class Engine;
}

namespace petri {

class RunSession;
class TraitTable;

/// How the app starts the game; the scene builders read nothing else from the command line.
struct GameStartOptions {
    /// The first "Main" scene starts its run on its first frame (a run from the command line).
    bool startRunAtOnce = false;
    /// Every run in "Main" prints one line a simulated second and a closing summary.
    bool reportRuns = false;
    /// The first "Library" ticks these designs ("all" or ids) and presses Play at once.
    std::string pickDesigns;
    /// Population cap of every run, in place of the one the library's environment panel
    /// chose; none: the library's choice.
    std::optional<std::int32_t> populationCap;
    /// Where the dish writes one row per unit that lived (empty: nowhere).
    std::string lineageCsv;
    /// The trait drift table every run in "Main" feeds (null: none); the app owns it.
    TraitTable* traitTable = nullptr;
    /// Records every run in "Main" (and replays one when asked); null: runs are not kept.
    RunSession* session = nullptr;
};

/// Registers the game's scenes and their templates. The app calls it once at start-up.
void RegisterScenes(engine::Engine& engine, const GameStartOptions& options = {});

}  // namespace petri
