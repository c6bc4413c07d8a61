#pragma once
// Whole-file replacements written off the calling thread: the caller hands over the bytes
// (a cheap copy) and goes on at once, while one worker of this writer writes, flushes to
// disk and renames them into place (FileWriter::WriteAtomic). Writes never overlap; a
// write handed over while an older one for the same file still waits replaces it, so the
// newest bytes always land last. Failures are kept for the caller to collect on its own
// thread. Finish() (and the destructor) waits until every write handed over has landed or
// failed, so nothing handed over is lost when the owner closes.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace petri::engine {

class BackgroundWriter {
public:
    /// How one file is written; throws std::system_error (or any std::exception) on
    /// failure. The default is FileWriter::WriteAtomic.
    using WriteFunction = std::function<void(const std::string& path, std::string_view bytes)>;

    BackgroundWriter();
    explicit BackgroundWriter(WriteFunction write);
    /// Finishes every write handed over, then ends the worker.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Hands `bytes` over to be written to `path`. Returns at once; an older write of the
    /// same path that has not begun is dropped (these bytes replace it).
    void Write(std::string path, std::string bytes);
    /// Waits until every write handed over so far has landed or failed.
    void Finish();
    /// The writes that failed since the last call, oldest first: "<reason>" as the write
    /// function told it, with the path it was for.
    struct Failure {
        std::string path;
        std::string reason;
    };
    std::vector<Failure> TakeFailures();

private:
    struct Job {
        std::string path;
        std::string bytes;
    };
    void Work();
    void WriteOne(const Job& job);

    WriteFunction write;
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a job, or the end
    std::condition_variable idle;  // Finish(): nothing waiting and nothing being written
    std::vector<Job> waiting;
    std::vector<Failure> failures;
    bool writing = false;
    bool ending = false;
    std::thread worker;  // started with the first write
};

}  // namespace petri::engine
