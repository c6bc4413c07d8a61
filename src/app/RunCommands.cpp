/*
 * Reads run files, judges a finished headless replay, and turns stop signals into an orderly quit.
 * OnTerminate only sets a flag; TerminateWatch polls it in LateFrame and calls Quit from the loop.
 * In a headless run main later calls InstallStopSignals, whose handlers replace the ones set here.
 */
#include "app/RunCommands.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "scenes/RunSession.h"

namespace petri {

namespace {

// Set by the signal handler, read between frames: the only thing a handler may touch.
volatile std::sig_atomic_t terminateAsked = 0;

extern "C" void OnTerminate(int) { terminateAsked = 1; }

class TerminateWatch : public engine::EngineSystem {
public:
    void LateFrame(float) override {
        if (terminateAsked && !reported) {
            reported = true;
            std::fprintf(stderr, "petri: asked to stop; saving the run and closing\n");
            engine::Engine::Get().Quit();
        }
    }
    // Keeps the message and the Quit call to one time, as terminateAsked is not cleared again.
    bool reported = false;
};

std::string Hex(std::uint64_t v) {
    // Sixteen zero-padded digits and the terminator: 255 gives 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

std::optional<RunRecord> LoadRunFile(const std::string& path, std::string& error) {
    return RunFile::ReadFile(path, error);
}

int ReportVerifiedReplay(const RunSession& session, const RunRecord& expected) {
    if (!session.ReplayDone()) {
        std::fprintf(stderr, "petri: the replay ended before frame %llu, the run's last\n",
                     static_cast<unsigned long long>(expected.frames));
        return 1;
    }
    // Verified() is dereferenced unchecked, so this has to come after the ReplayDone() test.
    if (!*session.Verified()) {
        std::fprintf(stderr,
                     "petri: the replay differs from the run file: at frame %llu the dish's hash "
                     "is %s, the file says %s\n",
                     static_cast<unsigned long long>(expected.frames),
                     Hex(session.ReachedHash()).c_str(), Hex(expected.stateHash).c_str());
        return 1;
    }
    std::printf("petri: replay verified: %llu frames, state hash %s\n",
                static_cast<unsigned long long>(expected.frames), Hex(expected.stateHash).c_str());
    return 0;
}

void QuitOnTerminate(engine::Engine& engine) {
    engine.AddSystem(std::make_unique<TerminateWatch>());
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
}

}  // namespace petri
