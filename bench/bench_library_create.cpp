// The library with many designs: the cost of creating one more design (the designer's
// Create, the library picking the new design up, and the frame that follows) at library
// sizes from 50 to 500. Apart from reading and writing the index and LoadUnit reading each
// known unit file, nothing in a create should grow with the library.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "designer/DesignClock.h"
#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/services/StandardSystems.h"
#include "engine/ui/UiSystem.h"
#include "library/LibraryManager.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "scenes/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;
using namespace petri;

constexpr float kFrame = 1.0f / 60;

void BM_CreateInALibraryOf(benchmark::State& state) {
    const int designs = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    const fs::path dir = fs::temp_directory_path() / ("petri_bench_library_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::AppFolders::SetPrivateDataFolder(dir.string());
    engine::Preferences::Reload();
    engine::Preferences::SetInt(DataCenter::versionKey, 1);
    engine::Random::Seed(7);
    DataCenter::ResetToInitialValues();
    engine::Device::SetScreenSize(1080, 1920);
    // Ids of the bench's own, one millisecond apart, never the wall clock.
    auto reads = std::make_shared<long long>(0);
    DesignClock::Set([reads] {
        const long long n = (*reads)++ / 7;
        return ClockReading{2030, 1, 1, 0, 0, static_cast<int>(n / 1000), static_cast<int>(n % 1000)};
    });
    {
        const UnitProperty base = LibraryStart::LoadDefaultDesigns().at(1);
        const std::string index = UnitDataManager::IndexPath(dir.string());
        XmlService::CreateXML(index);
        for (int i = 0; i < designs; ++i) {
            UnitProperty up = base;
            up.id = std::to_string(100000 + i);
            UnitDataManager::CreateUnitData((dir / ("unit_" + *up.id + ".json")).string(), up);
            UnitDataManager::RegistUnitInXml(index, "unit_" + *up.id, *up.id);
        }
    }
    engine::StandardEngine engine;
    engine::UiSystem::Install(engine);
    engine::InputSystem::Ensure(engine);
    engine::InputSystem::UseScripted();
    GameStartOptions options;
    RegisterScenes(engine, options);
    engine.LoadSceneNow("Library");
    for (int i = 0; i < 2; ++i) engine.Step(kFrame);
    LibraryManager& lm = *LibraryManager::Instance;
    UnitCreatingPanel& panel = *lm.CreatingPanel->GetComponent<UnitCreatingPanel>();
    const int part = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (part == 2) {
            // One frame of the library with nothing created: what every frame costs.
            engine.Step(kFrame);
            continue;
        }
        if (part == 1) {
            // The part that grows by design: the index read and every known file read.
            lm.LoadUnit();
            continue;
        }
        state.PauseTiming();
        lm.Event_Click_Add();
        for (int i = 0; i < 15; ++i) engine.Step(kFrame);
        state.ResumeTiming();
        panel.Event_Click_Create();
        engine.Step(kFrame);
        state.PauseTiming();
        for (int i = 0; i < 15; ++i) engine.Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(lm.currentUnitList.size());
    DesignClock::Set({});
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// Second argument 1: LoadUnit alone with nothing new, the share of a create that grows
// with the library by design; 2: one frame alone (a create's time includes one frame).
BENCHMARK(BM_CreateInALibraryOf)
    ->Args({50, 0})
    ->Args({500, 0})
    ->Args({50, 1})
    ->Args({500, 1})
    ->Args({50, 2})
    ->Args({500, 2})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
