// Frame cost of the cell evolution demo, headless: the "Sandbox" scene with its first
// population plus N extra cells spawned the way the first ones are (spread over the
// kinds), timed frame by frame after a settling second. Counters: the living cells when
// timing ended and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "sandbox/Main.h"
#include "scenes/SceneRegistry.h"

namespace {

using namespace petri;

constexpr float kFrame = 1.0f / 60.0f;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SandboxFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Random::Seed(11);
    engine::Engine engine;
    RegisterScenes(engine);
    if (!engine.LoadSceneNow("Sandbox")) {
        state.SkipWithError("no Sandbox scene");
        return;
    }
    engine.Step(kFrame);
    sandbox::Main* main = sandbox::Main::s;
    const int extra = static_cast<int>(state.range(0));
    const std::size_t kinds = main->cells.size();
    std::vector<int> counts(kinds, 0);
    for (int i = 0; i < extra; ++i) ++counts[static_cast<std::size_t>(i) % kinds];
    main->cellNumbers = counts;
    main->Create();
    engine.Run(60, kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.counters["cells"] = main->Statistics().Population();
    state.counters["peak_rss_mb"] = PeakRssMb();
    engine::Time::SetTargetFrameRate(0);
}

BENCHMARK(BM_SandboxFrame)->Arg(0)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
