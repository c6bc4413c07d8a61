#pragma once
// A scratch folder for one fuzzing process, in memory (/dev/shm) where the machine has it:
// every save flushes its file to disk, and on a memory file system that costs nothing, so
// the targets that touch files run many times faster. Removed whole when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace petri::fuzz {

inline const std::string& FuzzFolder(const std::string& name) {
    static const std::string folder = [&] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        const auto dir = base / ("petri_fuzz_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
        static std::string removeAtExit = dir.string();
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(removeAtExit, e);
        });
        return dir.string();
    }();
    return folder;
}

}  // namespace petri::fuzz
