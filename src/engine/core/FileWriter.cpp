#include "engine/core/FileWriter.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace petri::engine {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " '" + path + "'");
}

// Writes all of `bytes` to fd, retrying on short writes and interrupts.
bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// "YYYYMMDDTHHMMSSZ" for `when` in UTC.
std::string UtcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames `from` to `to` unless `to` exists. Returns 0, or the errno (EEXIST when taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace flag: check first, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string FileWriter::MoveAside(const std::string& path, std::string_view reason) {
    return MoveAside(path, reason, std::chrono::system_clock::now());
}

std::string FileWriter::MoveAside(const std::string& path, std::string_view reason,
                                  std::chrono::system_clock::time_point when) {
    const std::string base = path + "." + std::string(reason) + "-" + UtcStamp(when);
    // A bounded search: thousands of files moved aside in one second means something else
    // is wrong, and the caller hears of it rather than waiting on an endless loop.
    for (int n = 0; n < 10000; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        const int error = RenameNoReplace(path, target);
        if (error == 0) return target;
        if (error != EEXIST && error != ENOTEMPTY) ThrowErrno(error, "cannot move aside", path);
    }
    ThrowErrno(EEXIST, "cannot move aside", path);
}

void FileWriter::WriteAtomic(const std::string& path, std::string_view bytes) {
    // The temporary sits beside the target so the rename stays within one file system, and
    // its name is unique (mkstemps), so two writers of one file never share a temporary.
    std::string temp = path + ".XXXXXX" + std::string(TemporarySuffix);
    int fd = ::mkstemps(temp.data(), static_cast<int>(TemporarySuffix.size()));
    if (fd < 0) ThrowErrno(errno, "cannot create", temp);
    // mkstemps makes the file private to its owner; saved data is readable like any file.
    ::fchmod(fd, 0644);
    if (!WriteFully(fd, bytes) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        ThrowErrno(saved, "cannot write", temp);
    }
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        ThrowErrno(saved, "cannot write", temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        ThrowErrno(saved, "cannot replace", path);
    }
}

bool FileWriter::IsSaveTemporary(std::string_view name) {
    if (!name.ends_with(TemporarySuffix)) return false;
    std::string_view stem = name.substr(0, name.size() - TemporarySuffix.size());
    // "<file>.XXXXXX" from WriteAtomic; a bare "<file>" from writers before unique names.
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string_view::npos && stem.size() - dot == 7) {
        const std::string_view unique = stem.substr(dot + 1);
        if (std::all_of(unique.begin(), unique.end(),
                        [](unsigned char c) { return std::isalnum(c) != 0; }))
            stem = stem.substr(0, dot);
    }
    // Only the game's own saves are written this way; any other "*.tmp" is someone's file.
    return stem.size() > 5 &&
           (stem.ends_with(".json") || stem.ends_with(".xml") || stem.ends_with(".run"));
}

int FileWriter::RemoveTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsSaveTemporary(name)) continue;
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
        if (std::filesystem::remove(entry.path(), fileEc)) ++removed;
    }
    return removed;
}

void FileWriter::Append(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, "cannot open", path);
    if (!WriteFully(fd, bytes)) {
        int saved = errno;
        ::close(fd);
        ThrowErrno(saved, "cannot append to", path);
    }
    ::close(fd);
}

}  // namespace petri::engine
