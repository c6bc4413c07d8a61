// The library with many designs, headless: a data folder holding N designs (copies of the
// default designs under new ids, listed in the index as the game lists them), the
// "Library" scene opened on it with every standard system, then frames of 1/60 s timed
// while the grid stands still. One line per N:
//   bench=library N=<n> load_ms=<open to all cards shown> cards=<n> mean_ms=<m>
//     median_ms=<m> p99_ms=<m> draw_items=<UI items drawn on screen and into the view>
//
// `bench_library [N ...]` (default 100 1000).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/services/StandardSystems.h"
#include "engine/ui/UiSystem.h"
#include "library/LibraryManager.h"
#include "scenes/SceneRegistry.h"

namespace {

using namespace petri;
using namespace petri::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTimedFrames = 300;
constexpr int kMaxOpenFrames = 600;
constexpr int kFirstId = 2000000;
constexpr int kDefaultDesigns = 8;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// N designs in `data`: the default designs' files again under new ids and names.
void FillLibrary(const fs::path& data, const fs::path& assets, int n) {
    const fs::path defaults = assets / "Resources" / "DefaultUnitData";
    std::vector<std::string> samples;
    for (int i = 1; i <= kDefaultDesigns; ++i)
        samples.push_back(ReadAll(defaults / ("unit_100" + std::to_string(i) + ".json")));
    std::string index = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(kFirstId + i);
        const std::string sample = std::to_string(1001 + i % kDefaultDesigns);
        std::string json = samples[static_cast<std::size_t>(i % kDefaultDesigns)];
        const std::string oldId = "\"id\":\"" + sample + "\"";
        if (auto at = json.find(oldId); at != std::string::npos)
            json.replace(at, oldId.size(), "\"id\":\"" + id + "\"");
        engine::TextFile::WriteAllBytesAtomic((data / ("unit_" + id + ".json")).string(), json);
        index += "  <unit_" + id + ">" + id + "</unit_" + id + ">\n";
    }
    index += "</Config>\n";
    engine::TextFile::WriteAllBytesAtomic((data / "MicroDataFile.xml").string(), index);
}

struct LibraryResult {
    double loadMs = 0, mean = 0, median = 0, p99 = 0;
    int cards = 0, drawItems = 0;
};

std::size_t DrawItems() {
    std::size_t items = 0;
    if (engine::UiSystem* ui = engine::UiSystem::Get())
        for (const auto& canvas : ui->DrawList().Canvases()) items += canvas.items.size();
    return items;
}

LibraryResult MeasureLibrary(int n, const fs::path& scratch) {
    const fs::path data = scratch / ("data-" + std::to_string(n));
    fs::create_directories(data);
    FillLibrary(data, engine::AppFolders::InstallDataFolder(), n);
    engine::AppFolders::SetPrivateDataFolder(data.string());
    engine::Log::SetEcho(false);
    engine::Random::Seed(1);
    engine::Device::SetScreenSize(1080, 1920);
    engine::StandardEngine engine;
    RegisterScenes(engine);
    LibraryResult r;
    const auto t0 = Clock::now();
    engine.LoadSceneNow("Library");
    // Open until every design has its card (the library adds them over its first frames).
    const auto wanted = static_cast<std::size_t>(n);
    for (int f = 0; f < kMaxOpenFrames; ++f) {
        engine.Step(kFrame);
        if (LibraryManager::Instance && LibraryManager::Instance->currentUnitList.size() >= wanted)
            break;
    }
    r.loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.cards = LibraryManager::Instance
                  ? static_cast<int>(LibraryManager::Instance->currentUnitList.size())
                  : 0;
    engine.Run(60, kFrame);  // the cards' opening tweens end
    std::vector<double> times;
    for (int f = 0; f < kTimedFrames; ++f) {
        const auto t = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    double sum = 0;
    for (double t : times) sum += t;
    r.mean = sum / static_cast<double>(times.size());
    r.median = Quantile(times, 0.5);
    r.p99 = Quantile(times, 0.99);
    r.drawItems = static_cast<int>(DrawItems());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!std::getenv("PETRI_ASSETS_DIR") && !ec &&
        fs::exists(exe.parent_path().parent_path() / "assets"))
        engine::AppFolders::SetInstallDataFolder((exe.parent_path().parent_path() / "assets").string());
    const fs::path scratch = fs::temp_directory_path() / ("petri-bench-library-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long v = std::strtol(argv[i], &end, 10);
        if (end != argv[i] && *end == '\0' && v > 0 && v <= 100000) sizes.push_back(static_cast<int>(v));
    }
    if (sizes.empty()) sizes = {100, 1000};
    int status = 0;
    for (int n : sizes) {
        const LibraryResult r =
            InChild<LibraryResult>([n, &scratch] { return MeasureLibrary(n, scratch); });
        std::printf("bench=library N=%d load_ms=%.1f cards=%d mean_ms=%.3f median_ms=%.3f "
                    "p99_ms=%.3f draw_items=%d\n",
                    n, r.loadMs, r.cards, r.mean, r.median, r.p99, r.drawItems);
        std::fflush(stdout);
        if (r.cards < n) status = 1;
    }
    fs::remove_all(scratch, ec);
    return status;
}
