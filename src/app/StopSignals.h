#pragma once
// Ending a headless run by a signal the way it ends by its frame count: SIGTERM, SIGINT
// and SIGHUP ask the run to stop after the frame in progress, so its summary is printed
// and its table completed; the process then ends by the same signal, so whoever sent it
// sees the exit status it expects.
//
// A signal is process-wide by nature: the one flag it sets is the only state here.

namespace petri {

/// Catches SIGTERM, SIGINT and SIGHUP from now on.
void InstallStopSignals();
/// The stop signal received so far, or 0.
int StopSignalReceived();
/// Ends the process by the signal received, with the system's default action (does
/// nothing when none was received).
void EndByStopSignal();

}  // namespace petri
