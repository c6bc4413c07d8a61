#include "engine/core/AppFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {

namespace fs = std::filesystem;

struct FolderState {
    std::optional<std::string> privateOverride;
    std::optional<std::string> installOverride;
};

FolderState& State() {
    static FolderState s;
    return s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

}  // namespace

std::string AppFolders::PrivateDataFolder() {
    std::string folder;
    if (State().privateOverride) {
        folder = *State().privateOverride;
    } else if (std::string dir = Env("PETRI_DATA_DIR"); !dir.empty()) {
        folder = dir;
    } else if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        folder = xdg + "/petri";
    } else if (std::string home = Env("HOME"); !home.empty()) {
        folder = home + "/.local/share/petri";
    } else {
        folder = "./petri-data";
    }
    folder = WithoutTrailingSlash(folder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) Log::Debug("AppFolders: cannot create " + folder + ": " + ec.message());
    }
    return folder;
}

void AppFolders::SetPrivateDataFolder(const std::string& path) {
    if (path.empty()) {
        State().privateOverride.reset();
    } else {
        State().privateOverride = path;
    }
}

std::string AppFolders::InstallDataFolder() {
    if (State().installOverride) return WithoutTrailingSlash(*State().installOverride);
    if (std::string dir = Env("PETRI_ASSETS_DIR"); !dir.empty()) return WithoutTrailingSlash(dir);
    std::error_code ec;
    if (std::string exeDir = ExecutableFolder(); !exeDir.empty()) {
        std::string beside = exeDir + "/assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return "./assets";
}

void AppFolders::SetInstallDataFolder(const std::string& path) {
    if (path.empty()) {
        State().installOverride.reset();
    } else {
        State().installOverride = path;
    }
}

void AppFolders::Reset() { State() = FolderState{}; }

}  // namespace petri::engine
