#pragma once
// Runs the game without a window for a fixed number of frames of fixed length.

#include "app/AppOptions.h"

namespace petri {

/// Loads `scene` and steps the engine `options.frames` frames of 1/60 s (120 when no count
/// was given). Returns the process exit code.
int RunHeadless(engine::Engine& engine, const std::string& scene, const AppOptions& options);

}  // namespace petri
