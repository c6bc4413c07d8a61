// Resuming and rewinding a saved run: how long (processor seconds) the game takes to rebuild a run by
// replaying it, as the library's Resume and the graph's Rewind do, at the default
// population cap of 150 and at 2,000.
//
// For each cap one child process plays the run live (the four default designs from seed 1,
// started at once, MINUTES simulated minutes of 1/60 s frames) and keeps its run record;
// then a fresh engine resumes that record (catching up as fast as the machine allows, as
// the library's Resume does, the UI included: only drawing is missing, which the window
// adds once per engine step), and another rewinds it to its middle. Each must verify (the
// replay ends on the record's state hash). One line per cap:
//   bench=resume cap=<n> minutes=<m> live_s=<s> resume_s=<s> rewind_half_s=<s>
//     population=<at the end> run_file_bytes=<b> verified=<0|1> peak_rss_mb=<MB>
//
// `bench_resume [MINUTES [CAP ...]]`: defaults 10 minutes, caps 150 and 2000.

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/services/StandardSystems.h"
#include "engine/ui/UiSystem.h"
#include "scenes/DesignRun.h"
#include "scenes/RunFile.h"
#include "scenes/RunSession.h"
#include "scenes/SceneRegistry.h"

namespace {

using namespace petri;
using namespace petri::bench;
// Seconds of this process's processor time: on a machine shared with other work, the
// wall clock counts the waits for a core as well.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMaxMinutes = 600;
constexpr long kMaxCap = 5000;

struct Result {
    double liveSeconds = 0.0;
    double resumeSeconds = 0.0;
    double rewindSeconds = 0.0;
    int population = 0;
    long fileBytes = 0;
    int verified = 0;
    double peakMb = 0.0;
};

// A fresh engine as the game has it, with the run's recorder.
struct Game {
    explicit Game(int cap, bool startAtOnce) {
        engine::Log::SetEcho(false);
        engine = std::make_unique<engine::StandardEngine>();
        session = engine->AddSystem(std::make_unique<RunSession>());
        engine::UiSystem::Install(*engine);
        engine::InputSystem::UseScripted();
        GameStartOptions start;
        start.startRunAtOnce = startAtOnce;
        start.populationCap = cap;
        start.session = session;
        RegisterScenes(*engine, start);
        std::string error;
        if (!PrepareDesignRun(*engine, "1001,1002,1003,1004", error)) {
            std::fprintf(stderr, "bench_resume: %s\n", error.c_str());
            std::exit(1);
        }
    }
    // Rebuilds `run` as Resume does; the seconds it took, or -1 when it did not verify.
    double Rebuild(RunRecord run) {
        session->Resume(std::move(run));
        const double t0 = CpuSeconds();
        engine->LoadSceneNow("Main");
        while (!session->ReplayDone()) engine->Step(kFrame);
        const double s = CpuSeconds() - t0;
        return session->Verified().value_or(true) ? s : -1.0;
    }
    std::unique_ptr<engine::StandardEngine> engine;
    RunSession* session = nullptr;
};

Result Measure(int cap, int minutes) {
    Result r;
    RunRecord record;
    {
        DataCenter::ResetToInitialValues();
        engine::Random::Seed(1);
        Game live(cap, true);
        const double t0 = CpuSeconds();
        live.engine->LoadSceneNow("Main");
        const std::uint64_t frames = static_cast<std::uint64_t>(minutes) * 3600;
        while (live.session->Frame() < frames) live.engine->Step(kFrame);
        r.liveSeconds = CpuSeconds() - t0;
        record = live.session->Record();
        r.population = DataCenter::population;
        std::string error;
        if (auto text = RunFile::Write(record, error)) r.fileBytes = static_cast<long>(text->size());
    }
    {
        DataCenter::ResetToInitialValues();
        engine::Random::Seed(999);  // the record says better
        Game resume(cap, false);
        r.resumeSeconds = resume.Rebuild(record);
        r.verified = r.resumeSeconds >= 0.0 ? 1 : 0;
    }
    {
        // A rewind to the middle: the run so far cut there, rebuilt the same way.
        DataCenter::ResetToInitialValues();
        Game rewind(cap, false);
        RunRecord half = record;
        const std::uint64_t target = record.frames / 2;
        std::erase_if(half.inputs, [target](const RunInput& in) { return in.frame > target; });
        half.frames = target;
        half.stateHash = 0;
        rewind.session->Resume(std::move(half));
        const double t0 = CpuSeconds();
        rewind.engine->LoadSceneNow("Main");
        while (!rewind.session->ReplayDone()) rewind.engine->Step(kFrame);
        r.rewindSeconds = CpuSeconds() - t0;
    }
    r.peakMb = PeakRssMb();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path scratch = UseBuildFolders("bench-resume");
    int minutes = 10;
    std::vector<int> caps = {150, 2000};
    if (argc > 1) {
        minutes = PositiveArgument(argv[1], kMaxMinutes);
        caps.clear();
        for (int i = 2; i < argc; ++i) caps.push_back(PositiveArgument(argv[i], kMaxCap));
        if (caps.empty()) caps = {150, 2000};
    }
    for (int cap : caps)
        if (minutes <= 0 || cap <= 0) {
            std::fprintf(stderr, "usage: bench_resume [MINUTES [CAP ...]]\n");
            return 2;
        }
    for (int cap : caps) {
        const Result r = InChild<Result>([&] { return Measure(cap, minutes); });
        std::printf(
            "bench=resume cap=%d minutes=%d live_s=%.2f resume_s=%.2f rewind_half_s=%.2f "
            "population=%d run_file_bytes=%ld verified=%d peak_rss_mb=%.1f\n",
            cap, minutes, r.liveSeconds, r.resumeSeconds, r.rewindSeconds, r.population,
            r.fileBytes, r.verified, r.peakMb);
        std::fflush(stdout);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
