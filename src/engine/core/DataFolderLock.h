#pragma once
// One running copy of the game per data folder.
//
// Two copies saving into one folder would overwrite each other's designs and preferences,
// so the game holds an exclusive lock on a file in its private data folder for as long as
// it runs. The lock is an advisory flock on "<folder>/.petri.lock": the kernel drops it
// when the process ends, however it ends, so a killed copy never leaves the folder locked.

#include <memory>
#include <string>

namespace petri::engine {

class DataFolderLock {
public:
    /// The lock file's name inside the folder.
    static constexpr const char* FileName = ".petri.lock";

    /// Takes the lock on `folder`. Returns nullptr when another holder has it (another
    /// running copy). When the lock file cannot be made at all (a read-only folder), the
    /// failure is logged and an empty lock is returned: there is then nothing to protect.
    /// On success the temporary files that a killed writer left in the folder are removed.
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::string& folder);

    /// Releases the lock.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Whether this object really holds a lock (false for the empty lock above).
    bool Held() const { return fd >= 0; }

private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd = -1;
};

}  // namespace petri::engine
