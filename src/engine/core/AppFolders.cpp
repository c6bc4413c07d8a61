/*
 * Works out three folders by trying sources in a fixed order: an override set from code, then
 * environment variables, then built-in locations. Only the overrides are remembered, in one static
 * FolderState, so each call reads the environment and the disk again. The private and state
 * folders pass through Ensured, which tries to create them, while the installation folder is only
 * looked for. InstallWriteFolder ties the two kinds together by falling back from installation to
 * state. Nothing here locks, so setters must not run while another thread asks for a folder.
 */
#include "engine/core/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace petri::engine {
namespace {

namespace fs = std::filesystem;

// A set value is never an empty string, because SetOrClear turns an empty path into no override.
struct FolderState {
    std::optional<std::string> privateOverride;
    std::optional<std::string> installOverride;
    std::optional<std::string> stateOverride;
};

// Built on the first call, so it also works from another file's static initialiser.
FolderState& State() {
    static FolderState s;
    return s;
}

// Unset and empty variables look the same to callers, so both fall through to the next source.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The size test keeps the root folder: "/srv//" becomes "/srv", but "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Creates a per-user folder on first use; a failure is logged and the path returned anyway,
// so the caller's own write reports the real error.
std::string Ensured(std::string folder) {
    folder = WithoutTrailingSlash(std::move(folder));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        // The error_code overloads report failure through ec instead of throwing.
        fs::create_directories(folder, ec);
        if (ec) Log::Debug("AppFolders: cannot create " + folder + ": " + ec.message());
    }
    return folder;
}

void SetOrClear(std::optional<std::string>& slot, const std::string& path) {
    if (path.empty()) {
        slot.reset();
    } else {
        slot = path;
    }
}

// An XDG base folder from the environment; relative values are invalid and ignored.
std::string XdgFolder(const char* variable) {
    std::string value = Env(variable);
    return (!value.empty() && value.front() == '/') ? WithoutTrailingSlash(value) : std::string();
}

// Reads the Linux link to the running binary; on failure the empty result makes InstallDataFolder
// skip its search.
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
    } else if (std::string xdg = XdgFolder("XDG_DATA_HOME"); !xdg.empty()) {
        folder = xdg + "/petri";
    } else if (std::string home = Env("HOME"); !home.empty()) {
        folder = home + "/.local/share/petri";
    } else {
        folder = "./petri-data";
    }
    return Ensured(folder);
}

void AppFolders::SetPrivateDataFolder(const std::string& path) {
    SetOrClear(State().privateOverride, path);
}

std::string AppFolders::InstallDataFolder() {
    if (State().installOverride) return WithoutTrailingSlash(*State().installOverride);
    if (std::string dir = Env("PETRI_ASSETS_DIR"); !dir.empty()) return WithoutTrailingSlash(dir);
    std::error_code ec;
    if (std::string exeDir = ExecutableFolder(); !exeDir.empty()) {
        // A build tree keeps the assets beside the binary; an installed tree keeps them in
        // share/petri next to bin/, wherever the tree was unpacked.
        const fs::path exe(exeDir);
        // For a binary in /opt/petri/bin this tries /opt/petri/bin/assets, then
        // /opt/petri/share/petri.
        for (const fs::path& candidate : {exe / "assets", exe.parent_path() / "share" / "petri"}) {
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    return "./assets";
}

void AppFolders::SetInstallDataFolder(const std::string& path) {
    SetOrClear(State().installOverride, path);
}

std::string AppFolders::StateFolder() {
    std::string folder;
    if (State().stateOverride) {
        folder = *State().stateOverride;
    } else if (std::string dir = Env("PETRI_STATE_DIR"); !dir.empty()) {
        folder = dir;
    } else if (std::string xdg = XdgFolder("XDG_STATE_HOME"); !xdg.empty()) {
        folder = xdg + "/petri";
    } else if (std::string home = Env("HOME"); !home.empty()) {
        folder = home + "/.local/state/petri";
    } else {
        folder = "./petri-state";
    }
    return Ensured(folder);
}

void AppFolders::SetStateFolder(const std::string& path) { SetOrClear(State().stateOverride, path); }

bool AppFolders::IsWritableFolder(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // Mode 0555 has no write bit and stops here, before access(), which could still say yes to
    // root.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

std::string AppFolders::InstallWriteFolder() {
    std::string install = InstallDataFolder();
    if (IsWritableFolder(install)) return install;
    // Reached only on fallback, so the state folder is not created while the installation is
    // writable.
    return StateFolder();
}

void AppFolders::Reset() { State() = FolderState{}; }

}  // namespace petri::engine
