#pragma once
// What petri writes besides the game: the debug log on the terminal (only with
// --verbose) and the per-second table as CSV (--stats-csv FILE).

namespace petri {

struct AppOptions;

/// Applies the options before the engine starts: the log's echo to stderr, the sound
/// library's own messages, and where the CSV table goes.
void ApplyOutputOptions(const AppOptions& options);

/// Closes the CSV table after the last frame.
void FinishOutput();

}  // namespace petri
