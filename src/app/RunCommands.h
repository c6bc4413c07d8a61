#pragma once
// The command line's ways with run files: reading one to replay, reporting whether a
// headless replay ended as the file says, and saving the dish's run when the process is
// asked to stop (SIGTERM) the way closing the window saves it.

#include <optional>
#include <string>

#include "scenes/RunFile.h"

namespace petri::engine {
class Engine;
}

namespace petri {

class RunSession;

/// The run in the file at `path`, or nullopt with `error` saying what is wrong (a file
/// that cannot be read, is too large, or that the run-file reader refuses).
std::optional<RunRecord> LoadRunFile(const std::string& path, std::string& error);

/// After a headless replay: prints whether the dish ended as the file says and returns the
/// exit code (0 only when the last frame's hash matches).
int ReportVerifiedReplay(const RunSession& session, const RunRecord& expected);

/// Makes SIGTERM and SIGINT end the frame loop after the current frame, so the run is saved
/// as when the window closes. Adds the engine system that watches for them.
void QuitOnTerminate(engine::Engine& engine);

}  // namespace petri
