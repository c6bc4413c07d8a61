#include "app/OutputOptions.h"

#include <cstdlib>

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "scenes/RunCsv.h"

namespace petri {

void ApplyOutputOptions(const AppOptions& options) {
    // The log stays in memory for the game; a player's terminal sees it only on request.
    engine::Log::SetEcho(options.verbose);
    // The sound library prints device problems of its own unless told not to; a level
    // chosen by the user in the environment wins.
    if (!options.verbose) setenv("ALSOFT_LOGLEVEL", "0", 0);
    RunCsv::SetPath(options.statsCsv);
}

void FinishOutput() { RunCsv::End(); }

}  // namespace petri
