// The trait drift table for experimenters: one row per design per second of every run,
// names escaped, empty fields for a design without units, the file written whole or not
// at all, and targets that cannot take it refused before anything is created.

#include <sys/stat.h>

#include <cmath>

#include "CsvReader.h"
#include "DishPlayer.h"
#include "FileSizeLimit.h"
#include "scenes/TraitCsv.h"
#include "simulation/DriftHistory.h"
#include "simulation/PopulationRecorder.h"

namespace petri::testing {
namespace {

namespace fs = std::filesystem;

// Gives the names directly inside folder, in no set order and without looking into subfolders.
// Tests search the whole list, so a stray file under an unexpected name is noticed too. A folder
// that does not exist makes the iterator throw.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

class TraitTableInTheDish : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        // The options keep a pointer to the fixture's own table, so a test can call Write on the
        // same object the runs fill. Path and options are set before Load brings up the scene.
        table.path = (dataDir / "traits.csv").string();
        startOptions.traitTable = &table;
        StartRunAtOnce();
        UnitProperty named = CalmDesign("41");
        // A comma and double quotes both need CSV quoting: written bare, the comma would split
        // this name into two fields and shift the columns after it.
        named.name = "co,\"ccus\"";
        Select({named, CalmDesign("42")});
        Load(20);
    }
    TraitTable table;
};

TEST_F(TraitTableInTheDish, EachSecondOfARunIsOneRowPerDesignWithTheRecordersValues) {
    // The extra 0.2 s keeps the count away from the third second's boundary, where frame rounding
    // could decide whether its sample exists.
    StepSeconds(3.2f);
    const auto& drift = PopulationRecorder::Instance->drift.Points();
    ASSERT_EQ(drift.size(), 4u);  // seconds 0 to 3
    std::string error;
    ASSERT_TRUE(table.Write(error)) << error;
    const auto rows = ReadCsv(table.path);
    // One header and 4 seconds of 2 designs make 9 rows. This is an assertion because the loop
    // below uses the row number to index drift.
    ASSERT_EQ(rows.size(), 1u + 4u * 2u);
    const std::vector<std::string>& header = rows[0];
    // Five fixed columns come first: run, time, design id, name and live count. Traits start at
    // index 5 and signals follow them.
    ASSERT_EQ(header.size(), 5u + kDriftTraits + kDriftSignals);
    EXPECT_EQ(header[1], "t");
    EXPECT_EQ(header[5], "size");
    EXPECT_EQ(header.back(), "eta");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), header.size()) << "row " << r;
        // Rows go second by second with both designs side by side: rows 1 and 2 belong to sample
        // 0, and row 8 gives (8 - 1) / 2 = 3 with d = 1, design 42 at second 3.
        const DriftSample& s = drift[(r - 1) / 2];
        const std::size_t d = (r - 1) % 2;
        EXPECT_EQ(rows[r][0], "1");
        EXPECT_EQ(std::stof(rows[r][1]), s.time);
        EXPECT_EQ(rows[r][2], d == 0 ? "41" : "42");
        EXPECT_EQ(rows[r][3], d == 0 ? "co,\"ccus\"" : "design42") << "the name reads back";
        EXPECT_EQ(std::stoi(rows[r][4]), s.designs[d].live);
        // Written in the shortest text that reads back exactly.
        for (std::size_t t = 0; t < kDriftTraits; ++t)
            EXPECT_EQ(std::stof(rows[r][5 + t]), s.designs[d].mean[t]) << header[5 + t];
        // The enum value serves as the offset among the signal columns, so this relies on the
        // columns keeping the enum's order.
        const auto beta = static_cast<std::size_t>(UnitSignal::Beta);
        EXPECT_EQ(std::stof(rows[r][5 + kDriftTraits + beta]), 1.0f);
    }
}

TEST_F(TraitTableInTheDish, ADesignWithoutUnitsHasEmptyFieldsAndANewRunCountsOn) {
    StepSeconds(1.2f);
    // Seconds 0 and 1 are already sampled. With every unit of design 42 gone, the sample at second
    // 2 finds none, while design 41 still has its own.
    for (MicroBehaviour* mb : Units())
        if (mb->unitProperty.id == "42") engine::Destroy(&mb->GetGameObject());
    StepSeconds(1.0f);
    TapOn(gm().BTN_Stop);
    StepSeconds(2.5f);
    TapOn(gm().BTN_Start);
    StepSeconds(1.2f);
    EXPECT_EQ(table.Runs(), 2);
    std::string error;
    ASSERT_TRUE(table.Write(error)) << error;
    const auto rows = ReadCsv(table.path);
    // The checks in the loop apply only to matching rows. These flags show that such rows were
    // met; otherwise a table without them would pass.
    bool emptyRow = false;
    bool secondRun = false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r][0] == "1" && rows[r][2] == "42" && rows[r][4] == "0") {
            emptyRow = true;
            // A mean over no units has no value, and a 0 here would read as a measured one.
            for (std::size_t c = 5; c < rows[r].size(); ++c) EXPECT_EQ(rows[r][c], "") << c;
        }
        if (rows[r][0] == "2") {
            secondRun = true;
            EXPECT_NE(rows[r][4], "0") << "the new run starts with units of both designs";
        }
    }
    EXPECT_TRUE(emptyRow);
    EXPECT_TRUE(secondRun);
}

TEST_F(TraitTableInTheDish, AWriteThatFailsLeavesNothingAndSaysSo) {
    StepSeconds(3.2f);
    // The text must be well over the 256-byte limit below, or the write would fit and nothing
    // would fail.
    ASSERT_GT(table.Text().size(), 600u);
    std::string error;
    {
        // The disk fills up part-way through the table.
        FileSizeLimit limit(256);
        EXPECT_FALSE(table.Write(error));
    }
    EXPECT_NE(error.find("traits.csv"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(table.path));
    // The search is for part of a name, so a temporary that adds a suffix to traits.csv is found
    // as well.
    for (const std::string& name : FilesIn(dataDir))
        EXPECT_EQ(name.find("traits.csv"), std::string::npos) << "left behind: " << name;

    // A table that stood there before stays as it was.
    ASSERT_TRUE(table.Write(error)) << error;
    const auto before = fs::file_size(table.path);
    // Two more seconds add rows, so the table no longer matches the file in length. Without that,
    // equal sizes after the failed write would prove nothing.
    StepSeconds(2.0f);
    {
        FileSizeLimit limit(256);
        EXPECT_FALSE(table.Write(error));
    }
    EXPECT_EQ(fs::file_size(table.path), before);
    ASSERT_TRUE(table.Write(error)) << error;
    EXPECT_GT(fs::file_size(table.path), before);
}

// ---- targets ----

class TraitTarget : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestFolder("petri-traits-");
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // Removing a folder's contents needs write permission on it, so the owner's rights come
        // back first. The error code keeps this quiet in the test that makes no such folder.
        fs::permissions(folder / "locked", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

TEST_F(TraitTarget, ANewNameOrARegularFileIsTakenAndNothingIsCreatedByTheCheck) {
    std::string error;
    EXPECT_TRUE(TraitTable::CheckTarget((folder / "new.csv").string(), error)) << error;
    EXPECT_TRUE(FilesIn(folder).empty()) << "the check creates nothing";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the check runs.
    std::ofstream((folder / "old.csv").string()) << "kept";
    EXPECT_TRUE(TraitTable::CheckTarget((folder / "old.csv").string(), error)) << error;
    std::ifstream in((folder / "old.csv").string());
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "kept") << "the check changes nothing";
}

TEST_F(TraitTarget, WhatCannotTakeTheTableIsRefusedWithItsReason) {
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_directories(folder / "folder");
    fs::create_directories(folder / "locked");
    // The folder can still be listed and entered but takes no new file, so the refusal is about
    // creating and not about a missing folder.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path target;
        const char* reason;
    };
    std::vector<Case> cases = {
        {folder / "fifo", "not a regular file"},
        {"/dev/full", "not a regular file"},
        {folder / "folder", "not a regular file"},
        {folder / "missing" / "traits.csv", "no folder"},
    };
    // Permissions do not stop the superuser.
    if (::geteuid() != 0) cases.push_back({folder / "locked" / "traits.csv", "cannot create"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TraitTable::CheckTarget(c.target.string(), error)) << c.target;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.target << ": " << error;
    }
    // A refused target must not have its missing parent folder made along the way.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace petri::testing
