/*
 * Keeps the latest stop signal in one flag for the run to poll; EndByStopSignal later raises that
 * signal again.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace petri {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) { received = signal; }

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking write returns at once
    for (int s : kStopSignals) sigaction(s, &action, nullptr);
}

int StopSignalReceived() { return received; }

void EndByStopSignal() {
    const int s = received;
    if (s == 0) return;
    // Without the default action restored, raise would just run OnStopSignal again and the process
    // would go on.
    std::signal(s, SIG_DFL);
    std::raise(s);
}

}  // namespace petri
