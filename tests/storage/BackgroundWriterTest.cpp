// Saves written off the game thread: the newest bytes of a file always land last, writes
// never overlap, a write in flight when the writer closes still lands, and a failed write
// leaves the old file and is kept for the caller to tell.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "StorageFixture.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/FileWriter.h"

namespace petri::testing {
namespace {

using engine::BackgroundWriter;

// A write function that holds its first call until released, so a test knows a write is in
// flight; it notes every write and the most that were ever inside it at once.
class HeldWrites {
public:
    BackgroundWriter::WriteFunction Function(bool toDisk) {
        return [this, toDisk](const std::string& path, std::string_view bytes) {
            const int inside = ++now;
            int seen = most.load();
            while (inside > seen && !most.compare_exchange_weak(seen, inside)) {}
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (!entered) {
                    entered = true;
                    changed.notify_all();
                    changed.wait(lock, [this] { return released; });
                }
                written.emplace_back(path, std::string(bytes));
            }
            if (toDisk) engine::FileWriter::WriteAtomic(path, bytes);
            --now;
        };
    }
    void WaitUntilTheFirstIsInFlight() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    std::vector<std::pair<std::string, std::string>> Written() {
        std::lock_guard<std::mutex> lock(mutex);
        return written;
    }
    std::atomic<int> now{0};
    std::atomic<int> most{0};

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    std::vector<std::pair<std::string, std::string>> written;
};

class BackgroundWriterTest : public StorageFixture {};

TEST_F(BackgroundWriterTest, WritesWaitingBehindOneInFlightCollapseToTheNewestPerFile) {
    HeldWrites held;
    BackgroundWriter writer(held.Function(false));
    writer.Write("run", "first");
    held.WaitUntilTheFirstIsInFlight();
    // Saved three times and another file once while the first save is on its way.
    writer.Write("run", "second");
    writer.Write("other", "kept");
    writer.Write("run", "third");
    held.Release();
    writer.Finish();
    using Written = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(held.Written(), (Written{{"run", "first"}, {"run", "third"}, {"other", "kept"}}));
    EXPECT_EQ(held.most.load(), 1) << "two writes at once";
    EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(BackgroundWriterTest, ClosingTheWriterLandsTheWriteInFlightAndTheOneWaiting) {
    HeldWrites held;
    auto writer = std::make_unique<BackgroundWriter>(held.Function(true));
    Write("saved.run", "old");
    writer->Write(Path("saved.run"), "in flight");
    held.WaitUntilTheFirstIsInFlight();
    writer->Write(Path("saved.run"), "newest");
    // The owner closes while the disk still has the first write: closing waits for both.
    std::thread closing([&writer] { writer.reset(); });
    held.Release();
    closing.join();
    EXPECT_EQ(Read("saved.run"), "newest");
    EXPECT_FALSE(LeftoverTemporaries());
}

TEST_F(BackgroundWriterTest, AFailedWriteKeepsTheOldFileAndIsToldOnceThenTheNextLands) {
    BackgroundWriter writer;
    Write("saved.run", "the save before");
    {
        FileSizeLimit full(8);
        writer.Write(Path("saved.run"), "a save too large for the disk");
        writer.Finish();
    }
    const auto failed = writer.TakeFailures();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].path, Path("saved.run"));
    EXPECT_NE(failed[0].reason.find("saved.run"), std::string::npos) << failed[0].reason;
    EXPECT_EQ(Read("saved.run"), "the save before");
    EXPECT_FALSE(LeftoverTemporaries());
    EXPECT_TRUE(writer.TakeFailures().empty()) << "told once";

    writer.Write(Path("saved.run"), "the save after");
    writer.Finish();
    EXPECT_TRUE(writer.TakeFailures().empty());
    EXPECT_EQ(Read("saved.run"), "the save after");
}

TEST_F(BackgroundWriterTest, AWriteFunctionThatThrowsAnythingIsAFailureNotAnEnd) {
    BackgroundWriter writer([](const std::string&, std::string_view bytes) {
        if (bytes == "bad") throw 42;
    });
    writer.Write("a", "bad");
    writer.Finish();
    writer.Write("a", "good");
    writer.Finish();
    const auto failed = writer.TakeFailures();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].path, "a");
    EXPECT_FALSE(failed[0].reason.empty());
}

}  // namespace
}  // namespace petri::testing
