#pragma once
// Starting a run straight from the command line: `--designs all|ID,ID…` names designs
// that the library then ticks and plays the way a player would (see DesignPicker), and
// the "Main" scene starts the run by itself. With `--headless` a per-second table and a
// closing summary go to standard output.

#include <string>

namespace petri::engine {
class Engine;
}

namespace petri {

/// Checks `designList` before the game starts: "all", or at most four comma-separated
/// design ids of decimal digits, each a default design or a saved one in the private data
/// folder. Returns false and sets `error` otherwise.
bool CheckDesignList(const std::string& designList, std::string& error);

/// Without the library scene (tests and benchmarks): fills the shared state as the
/// library does, selects the designs of a valid `designList` in order, and sets the
/// environment to the library panel's start values. Returns false and sets `error` when
/// CheckDesignList refuses the list.
bool PrepareDesignRun(engine::Engine& engine, const std::string& designList, std::string& error);

/// After the last frame: prints the summary of the last reported run, if there was one.
void FinishDesignRun();

}  // namespace petri
