// Frame cost of the game as a player runs it: the library ticks `--designs all` (the first
// four default designs) and presses Play, the dish starts at once with the chosen cap, the
// population rises and falls by itself, and every standard system runs (the UI included:
// its panels are laid out and its draw list collected each frame). Beside bench_dish, whose
// held population and twin measure the physics, this one measures what a player feels:
// the spikes of birth frames and the cost of the UI, over a simulated minute or more.
//
// For each cap one child process (so each cap's peak memory is its own) steps frames of
// 1/60 s and times each one. One line per cap:
//   bench=game cap=<n> frames=<f> mean_ms=<m> median_ms=<m> p99_ms=<m> worst_ms=<m>
//     p99_over_median=<r> population_end=<n> population_peak=<n> peak_rss_mb=<MB>
//   cpu_median_ms=<m> cpu_p99_ms=<m> cpu_worst_ms=<m> cpu_p99_over_median=<r>
//   save_frames=<n> save_mean_ms=<m> save_worst_ms=<m>
// (the same frames in the thread's own CPU time, which leaves out the time the shared
// machine gave to other processes, so a spike there is the frame's own work; and the
// frames that saved the run, every 10 simulated seconds, with the slowest one), then one
// line per population band the run passed through:
//   bench=game cap=<n> band=<lo>-<hi> frames=<f> mean_ms=<m> median_ms=<m> p99_ms=<m>
//
// `bench_game [--frames F] [CAP ...]`: other caps (default 150 2000 5000) or a longer run
// (default 3600 frames, one simulated minute after the dish opens).
// `bench_game --profile CAP [FRAMES]`: one run in this process, for a profiler.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/DataCenter.h"
#include "BenchSupport.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/StandardSystems.h"
#include "scenes/RunSession.h"
#include "scenes/SceneRegistry.h"
#include "simulation/GameManager.h"

namespace {

using namespace petri;
using namespace petri::bench;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDefaultFrames = 3600;
// Frames the library needs to tick the designs and open the dish; not timed.
constexpr int kMaxOpenFrames = 120;
constexpr std::uint64_t kSeed = 1;
// Population bands of the per-band lines: [lo, next lo).
constexpr std::array<int, 8> kBandFloors = {0, 100, 250, 500, 1000, 2000, 3500, 5000};
constexpr int kMaxFrames = 1 << 20;

double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

struct Band {
    int frames = 0;
    double mean = 0, median = 0, p99 = 0;
};

struct GameResult {
    int frames = 0;
    double mean = 0, median = 0, p99 = 0, worst = 0, peakMb = 0;
    double cpuMedian = 0, cpuP99 = 0, cpuWorst = 0;
    int saveFrames = 0;
    double saveMean = 0, saveWorst = 0;  // wall time of the frames that saved the run
    int populationEnd = 0, populationPeak = 0;
    bool opened = false;
    std::array<Band, kBandFloors.size()> bands{};
};

// The calling thread's CPU time in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

int BandOf(int population) {
    int band = 0;
    for (std::size_t i = 0; i < kBandFloors.size(); ++i)
        if (population >= kBandFloors[i]) band = static_cast<int>(i);
    return band;
}

// Opens the game on the library with the command line's start: the designs ticked, Play
// pressed, the run started at once with `cap`.
class PlayedGame {
public:
    explicit PlayedGame(int cap) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(kSeed);
        GameStartOptions start;
        // The run is recorded, hashed every frame and saved every 10 simulated seconds, as
        // the game does.
        session = engine.AddSystem(std::make_unique<RunSession>());
        session->SetSavePath(engine::AppFolders::PrivateDataFolder() + "/" + RunSession::kSaveName);
        start.session = session;
        start.pickDesigns = "all";
        start.startRunAtOnce = true;
        start.populationCap = cap;
        RegisterScenes(engine, start);
        if (!engine.LoadSceneNow("Library")) {
            std::fprintf(stderr, "bench_game: no Library scene\n");
            std::exit(1);
        }
        for (int f = 0; f < kMaxOpenFrames && !Running(); ++f) engine.Step(kFrame);
    }
    bool Running() const { return GameManager::Instance && DataCenter::gameStart; }
    void Frame() { engine.Step(kFrame); }
    /// Whether the last frame handed a periodic save of the run to the writer.
    bool Saved() const {
        return session->Recording() && session->Frame() > 0 &&
               session->Frame() % RunSession::kSaveEvery == 0;
    }

private:
    engine::StandardEngine engine;
    RunSession* session = nullptr;
};

GameResult MeasureGame(int cap, int frames) {
    PlayedGame game(cap);
    GameResult r;
    r.opened = game.Running();
    if (!r.opened) return r;
    std::vector<double> times, cpuTimes;
    std::vector<int> populations;
    times.reserve(static_cast<std::size_t>(frames));
    cpuTimes.reserve(static_cast<std::size_t>(frames));
    populations.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const double cpu0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        game.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpuTimes.push_back(ThreadCpuMs() - cpu0);
        populations.push_back(DataCenter::population);
        if (game.Saved()) {
            ++r.saveFrames;
            r.saveMean += times.back();
            r.saveWorst = std::max(r.saveWorst, times.back());
        }
        r.populationPeak = std::max(r.populationPeak, DataCenter::population);
    }
    r.frames = frames;
    if (r.saveFrames > 0) r.saveMean /= r.saveFrames;
    r.mean = Mean(times);
    r.median = Quantile(times, 0.5);
    r.p99 = Quantile(times, 0.99);
    r.worst = *std::max_element(times.begin(), times.end());
    r.cpuMedian = Quantile(cpuTimes, 0.5);
    r.cpuP99 = Quantile(cpuTimes, 0.99);
    r.cpuWorst = *std::max_element(cpuTimes.begin(), cpuTimes.end());
    r.populationEnd = DataCenter::population;
    r.peakMb = PeakRssMb();
    std::array<std::vector<double>, kBandFloors.size()> byBand;
    for (std::size_t i = 0; i < times.size(); ++i)
        byBand[static_cast<std::size_t>(BandOf(populations[i]))].push_back(times[i]);
    for (std::size_t b = 0; b < byBand.size(); ++b)
        r.bands[b] = {static_cast<int>(byBand[b].size()), Mean(byBand[b]),
                      Quantile(byBand[b], 0.5), Quantile(byBand[b], 0.99)};
    return r;
}

void Print(int cap, const GameResult& r) {
    std::printf(
        "bench=game cap=%d frames=%d mean_ms=%.3f median_ms=%.3f p99_ms=%.3f worst_ms=%.3f "
        "p99_over_median=%.2f population_end=%d population_peak=%d peak_rss_mb=%.1f "
        "cpu_median_ms=%.3f cpu_p99_ms=%.3f cpu_worst_ms=%.3f cpu_p99_over_median=%.2f "
        "save_frames=%d save_mean_ms=%.3f save_worst_ms=%.3f\n",
        cap, r.frames, r.mean, r.median, r.p99, r.worst, r.median > 0 ? r.p99 / r.median : 0.0,
        r.populationEnd, r.populationPeak, r.peakMb, r.cpuMedian, r.cpuP99, r.cpuWorst,
        r.cpuMedian > 0 ? r.cpuP99 / r.cpuMedian : 0.0, r.saveFrames, r.saveMean, r.saveWorst);
    for (std::size_t b = 0; b < r.bands.size(); ++b) {
        if (r.bands[b].frames == 0) continue;
        const std::string hi =
            b + 1 < kBandFloors.size() ? std::to_string(kBandFloors[b + 1] - 1) : "";
        std::printf("bench=game cap=%d band=%d-%s frames=%d mean_ms=%.3f median_ms=%.3f "
                    "p99_ms=%.3f\n",
                    cap, kBandFloors[b], hi.c_str(), r.bands[b].frames, r.bands[b].mean,
                    r.bands[b].median, r.bands[b].p99);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path scratch = UseBuildFolders("bench-game");
    int status = 0;
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--profile") {
        const int cap = argc > 2 ? PositiveArgument(argv[2], 5000) : 0;
        const int frames = argc > 3 ? PositiveArgument(argv[3], kMaxFrames) : kDefaultFrames;
        if (cap <= 0 || frames <= 0 || argc > 4) {
            std::fprintf(stderr, "usage: bench_game --profile CAP [FRAMES]\n");
            status = 2;
        } else {
            PlayedGame game(cap);
            for (int f = 0; f < frames; ++f) game.Frame();
            std::printf("population=%d\n", DataCenter::population);
        }
    } else {
        std::vector<int> caps;
        int frames = kDefaultFrames;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--frames" && i + 1 < argc) {
                frames = PositiveArgument(argv[++i], kMaxFrames);
            } else if (const int cap = PositiveArgument(argv[i], 5000); cap > 0) {
                caps.push_back(cap);
            } else {
                // Anything else (a flag meant for another benchmark program) is left alone.
            }
        }
        if (frames <= 0) {
            std::fprintf(stderr, "bench_game: --frames takes a whole number of frames\n");
            status = 2;
        }
        if (caps.empty()) caps = {150, 2000, 5000};
        for (int cap : caps) {
            if (status != 0) break;
            const GameResult r = InChild<GameResult>([cap, frames] { return MeasureGame(cap, frames); });
            if (!r.opened) {
                std::fprintf(stderr, "bench_game: the dish did not open at cap %d\n", cap);
                status = 1;
                continue;
            }
            Print(cap, r);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
