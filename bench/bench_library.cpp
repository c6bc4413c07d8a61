// The library with many designs, headless: a data folder holding N designs (copies of the
// default designs under new ids, listed in the index as the game lists them), the
// "Library" scene opened on it with every standard system, then frames of 1/60 s timed:
// first while the grid stands still, then while it scrolls (the grid moved a little each
// frame, as a finger drags it). The UI's draw list is built after every frame that
// changed the UI, as it is while a window draws it. One line per N:
//   bench=library N=<n> load_ms=<open to all cards shown> cards=<n> mean_ms=<m>
//     median_ms=<m> p99_ms=<m> builds=<draw lists built in the still frames>
//     scroll_mean_ms=<m> scroll_p99_ms=<m> draw_items=<UI items drawn on screen and
//     into the view>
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
#include "engine/ui/ScrollRect.h"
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
// The scroll moves the grid this far (a fraction of its range) each frame, there and back.
constexpr float kScrollStep = 0.004f;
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
    double loadMs = 0, mean = 0, median = 0, p99 = 0, scrollMean = 0, scrollP99 = 0;
    int cards = 0, drawItems = 0, builds = 0;
};

double Mean(const std::vector<double>& times) {
    double sum = 0;
    for (double t : times) sum += t;
    return times.empty() ? 0.0 : sum / static_cast<double>(times.size());
}

engine::ScrollRect* GridScroll() {
    engine::GameObject* view = engine::GameObject::Find("LibraryScroll");
    return view ? view->GetComponent<engine::ScrollRect>() : nullptr;
}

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
    engine::UiSystem& ui = engine.System<engine::UiSystem>();
    ui.SetBuildEachFrame(true);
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
    const std::uint64_t buildsBefore = ui.DrawList().BuildCount();
    for (int f = 0; f < kTimedFrames; ++f) {
        const auto t = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    r.builds = static_cast<int>(ui.DrawList().BuildCount() - buildsBefore);
    r.mean = Mean(times);
    r.median = Quantile(times, 0.5);
    r.p99 = Quantile(times, 0.99);
    r.drawItems = static_cast<int>(DrawItems());
    // Scrolling: down from the top and back, one small move a frame.
    std::vector<double> scrolling;
    if (engine::ScrollRect* scroll = GridScroll()) {
        float at = 1.0f;
        float step = -kScrollStep;
        for (int f = 0; f < kTimedFrames; ++f) {
            at += step;
            if (at <= 0.0f || at >= 1.0f) step = -step;
            const auto t = Clock::now();
            scroll->SetVerticalNormalizedPosition(at);
            engine.Step(kFrame);
            scrolling.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
    }
    r.scrollMean = Mean(scrolling);
    r.scrollP99 = scrolling.empty() ? 0.0 : Quantile(scrolling, 0.99);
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
                    "p99_ms=%.3f builds=%d scroll_mean_ms=%.3f scroll_p99_ms=%.3f draw_items=%d\n",
                    n, r.loadMs, r.cards, r.mean, r.median, r.p99, r.builds, r.scrollMean,
                    r.scrollP99, r.drawItems);
        std::fflush(stdout);
        if (r.cards < n) status = 1;
    }
    fs::remove_all(scratch, ec);
    return status;
}
