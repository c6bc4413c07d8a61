#pragma once
// Pieces the benchmark programs share: running a measurement in a child process (so each
// figure's peak memory is its own), peak memory, quantiles of frame times, a positive
// number from the command line, and the folders a benchmark reads and writes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/AppFolders.h"

namespace petri::bench {

/// Runs `work` in a child and reads its result (a trivially copyable T) back through a pipe.
template <class T, class F>
T InChild(F work) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const T r = work();
        if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    T r{};
    auto* bytes = reinterpret_cast<char*>(&r);
    std::size_t done = 0;
    while (done < sizeof r) {
        const ssize_t got = read(fds[0], bytes + done, sizeof r - done);
        if (got <= 0) std::exit(1);
        done += static_cast<std::size_t>(got);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

/// The process's peak resident memory, in MB.
inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The value at fraction `q` of the sorted times (nearest rank), 0 for none.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(rank, v.size() - 1)];
}

/// A whole number from 1 to `limit` written alone in `text`; 0 for anything else.
inline int PositiveArgument(const char* text, long limit) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > limit) return 0;
    return static_cast<int>(value);
}

/// The packaged designs come from the build tree's assets, one folder above the benchmark;
/// the player's own data goes to a scratch folder (named after `name` and the process) so
/// a benchmark never touches it. Returns the scratch folder.
inline std::filesystem::path UseBuildFolders(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!std::getenv("PETRI_ASSETS_DIR") && !ec &&
        fs::exists(exe.parent_path().parent_path() / "assets"))
        engine::AppFolders::SetInstallDataFolder(
            (exe.parent_path().parent_path() / "assets").string());
    const fs::path scratch =
        fs::temp_directory_path() / ("petri-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    engine::AppFolders::SetPrivateDataFolder(scratch.string());
    return scratch;
}

}  // namespace petri::bench
