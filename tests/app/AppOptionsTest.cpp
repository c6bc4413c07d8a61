// The command line's own checks: a window size out of bounds says the bounds, and a data
// folder that cannot hold saves says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFolder.h"
#include "app/AppOptions.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

TEST(WindowSize, SidesOutsideTheBoundsAreRefusedWithTheBoundsNamed) {
    // Each text breaks the format or a limit: 63 is one below the smallest side, 8193 one above
    // the largest, and the rest have a missing, non-numeric or extra part. All of them must get
    // the same three hints, even where the numbers are not the problem.
    for (const char* bad : {"10x10", "63x960", "540x8193", "540", "axb", "540x960x2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseSize(bad));
        const std::string said = SizeProblem(bad);
        EXPECT_NE(said.find("64"), std::string::npos) << said;
        EXPECT_NE(said.find("8192"), std::string::npos) << said;
        EXPECT_NE(said.find("WxH"), std::string::npos) << said;
    }
    // Both limits are themselves allowed, so 64 and 8192 must pass.
    for (const char* good : {"64x64", "8192x8192", "1280x720"}) EXPECT_TRUE(ParseSize(good)) << good;
}

// Gives each test an empty scratch folder holding one plain file, which stands in the way wherever
// a test needs a folder.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = petri::testing::TestFolder("petri-datafolder-");
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "file") << "not a folder";
    }
    void TearDown() override {
        std::error_code ec;
        // The locked folder gets its rights back before the removal. In tests that never made it
        // this call fails, and the error code keeps that from throwing.
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DataFolder, AFileWhereTheFolderOrAParentShouldBeIsNamed) {
    struct Case {
        fs::path folder;
        // The path the message must name: the file that blocks the way, even when it lies two
        // levels above the requested folder.
        fs::path named;
    };
    for (const Case& c : {Case{root / "file", root / "file"},
                          Case{root / "file" / "petri", root / "file"},
                          Case{root / "file" / "a" / "petri", root / "file"}}) {
        SCOPED_TRACE(c.folder.string());
        const std::string said = DataFolderProblem(c.folder.string());
        EXPECT_NE(said.find(c.named.string() + " is a file"), std::string::npos) << said;
    }
}

TEST_F(DataFolder, AWritableFolderHasNoProblemAndAMissingOneIsSaidToBeMissing) {
    EXPECT_EQ(DataFolderProblem(root.string()), "");
    EXPECT_NE(DataFolderProblem((root / "missing").string()), "");
}

TEST_F(DataFolder, AFolderThatCannotBeWrittenIsSaidSo) {
    fs::create_directories(root / "locked");
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(DataFolderProblem((root / "locked").string()).find("cannot be written"),
              std::string::npos);
}

}  // namespace
}  // namespace petri
