// Moving a file aside keeps it under a new, time-stamped name and never overwrites
// anything already kept there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "StorageFixture.h"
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
    const std::string moved = FileWriter::MoveAside(Path("Preferences.json"), "unreadable", FixedTime());
    EXPECT_EQ(moved, Path("Preferences.json.unreadable-20260304T050607Z"));
    EXPECT_FALSE(std::filesystem::exists(Path("Preferences.json")));
    EXPECT_EQ(Read("Preferences.json.unreadable-20260304T050607Z"), "{\"broken\"");
}

TEST_F(FileWriterMoveAside, TakenNamesGetCountingSuffixesAndAreNeverOverwritten) {
    const std::string stamp = ".bad-20260304T050607Z";
    for (const char* bytes : {"first", "second", "third"}) {
        Write("index.json", bytes);
        FileWriter::MoveAside(Path("index.json"), "bad", FixedTime());
    }
    EXPECT_EQ(Read("index.json" + stamp), "first");
    EXPECT_EQ(Read("index.json" + stamp + "-1"), "second");
    EXPECT_EQ(Read("index.json" + stamp + "-2"), "third");
}

TEST_F(FileWriterMoveAside, ATakenNameThatIsAFolderIsSkippedToo) {
    std::filesystem::create_directories(dir / "data.json.bad-20260304T050607Z" / "inner");
    Write("data.json", "x");
    EXPECT_EQ(FileWriter::MoveAside(Path("data.json"), "bad", FixedTime()),
              Path("data.json.bad-20260304T050607Z-1"));
}

TEST_F(FileWriterMoveAside, MissingFileThrowsAndCreatesNothing) {
    EXPECT_THROW(FileWriter::MoveAside(Path("absent.json"), "unreadable", FixedTime()),
                 std::system_error);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace petri::testing
