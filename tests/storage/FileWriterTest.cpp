// Moving a file aside keeps it under a new, time-stamped name and never overwrites
// anything already kept there.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "StorageFixture.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/FileWriter.h"

namespace petri::testing {
namespace {

using engine::FileWriter;
using Clock = std::chrono::system_clock;

// 2026-03-04 05:06:07 UTC.
Clock::time_point FixedTime() { return Clock::time_point(std::chrono::seconds(1772600767)); }

class FileWriterMoveAside : public StorageFixture {};

TEST_F(FileWriterMoveAside, RenamesToReasonAndUtcStampKeepingTheBytes) {
    Write("Preferences.json", "{\"broken\"");
    // The new name is the old path, a dot, the reason, a dash and the UTC time: 05:06:07 on 4
    // March 2026 becomes 20260304T050607Z. Passing the time in makes the name predictable. The
    // content is broken JSON on purpose, since the move must keep bytes it could not parse.
    const std::string moved = FileWriter::MoveAside(Path("Preferences.json"), "unreadable", FixedTime());
    EXPECT_EQ(moved, Path("Preferences.json.unreadable-20260304T050607Z"));
    EXPECT_FALSE(std::filesystem::exists(Path("Preferences.json")));
    EXPECT_EQ(Read("Preferences.json.unreadable-20260304T050607Z"), "{\"broken\"");
}

TEST_F(FileWriterMoveAside, TakenNamesGetCountingSuffixesAndAreNeverOverwritten) {
    const std::string stamp = ".bad-20260304T050607Z";
    for (const char* bytes : {"first", "second", "third"}) {
        // Each pass needs a fresh index.json because the last one was moved away. Reason and time
        // stay the same, so all three want one name and get it plain, then with -1, then with -2.
        Write("index.json", bytes);
        FileWriter::MoveAside(Path("index.json"), "bad", FixedTime());
    }
    EXPECT_EQ(Read("index.json" + stamp), "first");
    EXPECT_EQ(Read("index.json" + stamp + "-1"), "second");
    EXPECT_EQ(Read("index.json" + stamp + "-2"), "third");
}

TEST_F(FileWriterMoveAside, ATakenNameThatIsAFolderIsSkippedToo) {
    // A file cannot be renamed onto a folder, so a search that looked only for regular files would
    // pick this name and fail.
    std::filesystem::create_directories(dir / "data.json.bad-20260304T050607Z" / "inner");
    Write("data.json", "x");
    EXPECT_EQ(FileWriter::MoveAside(Path("data.json"), "bad", FixedTime()),
              Path("data.json.bad-20260304T050607Z-1"));
}

TEST_F(FileWriterMoveAside, MissingFileThrowsAndCreatesNothing) {
    EXPECT_THROW(FileWriter::MoveAside(Path("absent.json"), "unreadable", FixedTime()),
                 std::system_error);
    // An empty folder also shows that no placeholder was left under the name the file would have
    // had.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

class FileWriterTemporaries : public StorageFixture {};

TEST_F(FileWriterTemporaries, AnotherWritersTemporaryIsNeitherUsedNorRemoved) {
    // What a second running copy's half-done save looks like under the old fixed name.
    Write("Preferences.json.tmp", "another writer's bytes");
    FileWriter::WriteAtomic(Path("Preferences.json"), "mine");
    EXPECT_EQ(Read("Preferences.json"), "mine");
    EXPECT_EQ(Read("Preferences.json.tmp"), "another writer's bytes");
    // And the writer leaves nothing of its own behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    // The two entries are the saved file and the other writer's temporary.
    EXPECT_EQ(entries, 2);
}

TEST_F(FileWriterTemporaries, WritersInTwoProcessesNeverTearAFile) {
    // Two processes replace one file while this one reads it: each read is one whole save.
    const std::string path = Path("Preferences.json");
    // The two saves differ in both letter and length, so a mixture, a cut-off save or one with an
    // old tail equals neither.
    const std::string a(3000, 'a');
    const std::string b(5000, 'b');
    // The file exists before the children start, so the reader has a whole save to find from its
    // first read.
    FileWriter::WriteAtomic(path, a);
    std::vector<pid_t> children;
    for (const std::string* bytes : {&a, &b}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Test checks made in a child would not reach the parent, so failures are counted and
            // passed back as the exit status. Leaving through _exit keeps the child from running
            // the rest of the test or the exit handlers it inherited.
            int failures = 0;
            for (int i = 0; i < 60; ++i) {
                try {
                    FileWriter::WriteAtomic(path, *bytes);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Torn reads are counted here and judged only after both children have been waited for.
    int torn = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string seen = engine::TextFile::ReadAllBytes(path);
        if (seen != a && seen != b) ++torn;
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(torn, 0);
    EXPECT_FALSE(LeftoverTemporaries());
}

TEST_F(FileWriterTemporaries, RemovingTemporariesTakesOnlyTemporaries) {
    Write("unit_1.json", "design");
    Write("unit_1.json.Ab12Cd.tmp", "half a save");
    Write("Preferences.json.tmp", "half a save");
    Write("MicroDataFile.xml.x9Y8z7.tmp", "half an index");
    Write("saved.run.Qr5St6.tmp", "half a run");
    Write("notes.tmpl", "player's file");
    Write("my-notes.tmp", "player's file");
    Write("photo.json.old.tmp", "player's file");
    Write(".tmp", "player's file");
    std::filesystem::create_directory(dir / "folder.tmp");
    // The four are names ending in .json, .xml or .run followed by .tmp, either directly or after
    // a six-character part. In photo.json.old.tmp the middle part has only three characters, so it
    // stays.
    EXPECT_EQ(FileWriter::RemoveTemporaries(dir.string()), 4);
    EXPECT_EQ(Read("unit_1.json"), "design");
    for (const char* kept : {"notes.tmpl", "my-notes.tmp", "photo.json.old.tmp", ".tmp"})
        EXPECT_EQ(Read(kept), "player's file") << kept;
    // The ending alone is not enough: a folder is left in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "unit_1.json.Ab12Cd.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Preferences.json.tmp"));
}

class DataFolderLockTest : public StorageFixture {};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheLockEndsWithIt) {
    auto first = engine::DataFolderLock::TryAcquire(dir.string());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Held());
    // A second copy of the game sees the folder in use.
    EXPECT_EQ(engine::DataFolderLock::TryAcquire(dir.string()), nullptr);
    // Destroying the holder is what releases the lock; there is no separate unlock step.
    first.reset();
    auto again = engine::DataFolderLock::TryAcquire(dir.string());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Held());
}

TEST_F(DataFolderLockTest, ALockHeldByAnotherProcessIsSeenAndItsTemporariesKept) {
    // Two pipes fix the order without sleeping: the child reports on ready once it has tried for
    // the lock, then blocks on release until the parent has made its checks.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The lock is taken after the fork, so the parent has no share in it. The child leaves
        // through _exit, which runs no destructors, so the lock ends with the process itself.
        auto lock = engine::DataFolderLock::TryAcquire(dir.string());
        char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // The other copy may be writing this very moment: its temporary must stay.
    Write("unit_3.json.Zz99Yy.tmp", "in flight");
    // A refused attempt must also leave the folder's temporaries alone, because clearing them
    // could destroy a save the holder is still writing.
    EXPECT_EQ(engine::DataFolderLock::TryAcquire(dir.string()), nullptr);
    EXPECT_EQ(Read("unit_3.json.Zz99Yy.tmp"), "in flight");
    (void)!::write(release[1], &c, 1);
    int status = 0;
    // Waiting for the child to end comes before the next attempt, which could otherwise still find
    // the lock held.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

    // Its process gone (however it ended), the folder is free and the leftovers cleared.
    auto lock = engine::DataFolderLock::TryAcquire(dir.string());
    ASSERT_NE(lock, nullptr);
    // Nothing but the successful TryAcquire ran in between, so taking the lock is what cleared
    // unit_3.json.Zz99Yy.tmp.
    EXPECT_FALSE(LeftoverTemporaries());
}

}  // namespace
}  // namespace petri::testing
