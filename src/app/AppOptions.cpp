/*
 * Checks the window size and data folder given as text, and picks the scene to start in. Problems
 * come back as return values: an empty optional for a bad size, a sentence for a bad folder. The
 * scene choice looks only at what the engine has registered, so registration must come first.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"

namespace petri {

namespace {
// Window sides, in pixels.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;
}  // namespace

std::optional<WindowSize> ParseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0;
    int h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Each number must use up its whole side, so "540x960x2" is refused: the second parse stops at
    // the second x. An empty side or a number too large for int sets ec.
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return std::nullopt;
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return std::nullopt;
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return WindowSize{w, h};
}

std::string SizeProblem(const std::string& text) {
    const std::string bounds = "each side between " + std::to_string(kMinSide) + " and " +
                               std::to_string(kMaxSide) + " pixels";
    if (text.find('x') == std::string::npos)
        return "expected WxH (width x height, e.g. 540x960), " + bounds;
    return "expected WxH with " + bounds + ", e.g. 540x960 or 1280x720; got " + text;
}

std::string DataFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The nearest part of the path that exists must be a folder.
    for (fs::path p = fs::path(folder); !p.empty(); p = p.parent_path()) {
        const fs::file_status st = fs::status(p, ec);
        if (fs::exists(st)) {
            if (!fs::is_directory(st)) return p.string() + " is a file, not a folder";
            break;
        }
        // The parent of "/" is "/" itself, so the walk up an absolute path needs its own stop; a
        // relative path ends at the empty path.
        if (p == p.parent_path()) break;
    }
    // Nothing here creates the folder, so one still missing at this point gets this message, even
    // under a good parent.
    if (!fs::is_directory(folder, ec)) return "the folder cannot be created";
    if (!engine::AppFolders::IsWritableFolder(folder)) return "the folder cannot be written";
    return {};
}

void RegisterBuiltInScenes(engine::Engine& engine) {
    // An empty scene: lets the binary be smoke-tested before any game scene exists.
    engine.RegisterScene("Empty", [](engine::Scene&) {});
}

std::string ResolveStartScene(engine::Engine& engine, const std::string& requested) {
    if (!requested.empty()) return engine.HasScene(requested) ? requested : std::string();
    for (const char* name : {"Library", "Main", "Empty"})
        if (engine.HasScene(name)) return name;
    return {};
}

}  // namespace petri
