#pragma once
// Starting a run straight from the command line: `--designs all|ID,ID…` picks designs the
// way the library's selection does, and the "Main" scene then starts the run by itself.
// With `--headless` a per-second table and a closing summary go to standard output.

#include <string>
#include <vector>

#include "domain/UnitProperty.h"

namespace petri::engine {
class Engine;
}

namespace petri {

/// Fills the shared state as the library does, then selects the designs named by `designList`:
/// "all" takes the first four default designs (a run holds at most four); otherwise a
/// comma-separated list of design ids, looked up among the default designs and then the
/// player's saved designs. Returns false and sets `error` when nothing could be selected
/// or an id is unknown or malformed.
bool PrepareDesignRun(engine::Engine& engine, const std::string& designList, std::string& error);

/// After the last frame: prints the summary of the last reported run, if there was one.
void FinishDesignRun();

}  // namespace petri
