/*
 * Opens the lock file and tries a non-blocking flock on it, with three outcomes: null when another
 * holder has it, an object around descriptor -1 when opening or locking fails in some other way,
 * or an object that owns the descriptor. Closing that descriptor in the destructor ends the lock.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"

namespace petri::engine {

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::string& folder) {
    const std::string path = folder + "/" + FileName;
    // O_NOFOLLOW makes the open fail if the lock's name is a symbolic link.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::Debug("data folder lock: cannot create " + path + ": " + std::strerror(errno));
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved at once, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        Log::Debug("data folder lock: cannot lock " + path + ": " + std::strerror(error));
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    // Only the holder may clear temporaries: another copy could be writing its own.
    const int removed = FileWriter::RemoveTemporaries(folder);
    if (removed > 0) {
        Log::Debug("data folder: removed " + std::to_string(removed) +
                   " temporary file(s) left by an interrupted save");
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace petri::engine
