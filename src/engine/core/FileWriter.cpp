#include "engine/core/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

void FileWriter::WriteAtomic(const std::string& path, std::string_view bytes) {
    // The temporary sits beside the target so the rename stays within one file system.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, "cannot create", temp);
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
