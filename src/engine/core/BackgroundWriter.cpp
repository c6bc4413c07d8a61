/*
 * Keeps pending file writes in a list under one mutex, which a single worker thread empties from
 * the front. The lock is dropped while a file is written, so callers can queue more meanwhile, and
 * a write that throws becomes an entry in the failure list instead of ending the worker. Where no
 * thread is available, the same write step runs inside the call that hands the bytes over.
 */
#include "engine/core/BackgroundWriter.h"

#include <exception>
#include <utility>

#include "engine/core/FileWriter.h"

// A page built without threads writes at once, on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PETRI_WRITER_THREAD 0
#else
#define PETRI_WRITER_THREAD 1
#endif

namespace petri::engine {

BackgroundWriter::BackgroundWriter()
    : BackgroundWriter([](const std::string& path, std::string_view bytes) {
          FileWriter::WriteAtomic(path, bytes);
      }) {}

BackgroundWriter::BackgroundWriter(WriteFunction writeFunction) : write(std::move(writeFunction)) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    wake.notify_all();
    // The worker drains what is waiting before it ends.
    if (worker.joinable()) worker.join();
}

void BackgroundWriter::Write(std::string path, std::string bytes) {
#if PETRI_WRITER_THREAD
    {
        std::lock_guard<std::mutex> lock(mutex);
        bool replaced = false;
        for (Job& job : waiting)
            if (job.path == path) {
                // The new bytes take the older job's place in the queue: with A and B waiting, a
                // second A gives new A, then B.
                job.bytes = std::move(bytes);
                replaced = true;
                break;
            }
        if (!replaced) waiting.push_back({std::move(path), std::move(bytes)});
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    wake.notify_one();
#else
    WriteOne({std::move(path), std::move(bytes)});
#endif
}

void BackgroundWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return waiting.empty() && !writing; });
}

std::vector<BackgroundWriter::Failure> BackgroundWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failures, {});
}

void BackgroundWriter::WriteOne(const Job& job) {
    std::string reason;
    try {
        write(job.path, job.bytes);
        return;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown error";
    }
    std::lock_guard<std::mutex> lock(mutex);
    failures.push_back({job.path, std::move(reason)});
}

void BackgroundWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return ending || !waiting.empty(); });
        if (waiting.empty()) return;  // ending, with nothing left to write
        Job job = std::move(waiting.front());
        waiting.erase(waiting.begin());
        // Set before the lock is released: the job has already left the list, so without this flag
        // Finish could return while its file is still being written.
        writing = true;
        // WriteOne takes this same non-recursive mutex to record a failure, so it must be called
        // unlocked.
        lock.unlock();
        WriteOne(job);
        lock.lock();
        writing = false;
        if (waiting.empty()) idle.notify_all();
    }
}

}  // namespace petri::engine
