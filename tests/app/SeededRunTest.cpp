// A seeded run is repeatable: the same seed, designs and frames print the same per-second
// table and summary, byte for byte. Speed work must keep it so; a state left behind by one
// run that leaks into the next (a counter, a cache, a list kept for its room) shows here
// as a second run that differs from the first.
//
// The process-level twin of this test (two runs of the binary, and the golden hash of the
// table) is tests/app/seeded_run_check.sh.

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/StandardSystems.h"
#include "sandbox/SandboxReport.h"
#include "scenes/CheckScenes.h"
#include "scenes/DesignRun.h"
#include "scenes/SceneRegistry.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

// Sends standard output to a file while it lives, and reads back what was written.
class StdoutToFile {
public:
    explicit StdoutToFile(fs::path file) : path(std::move(file)) {
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f) {
            ::dup2(::fileno(f), STDOUT_FILENO);
            std::fclose(f);
        }
    }
    ~StdoutToFile() { Restore(); }
    std::string Finish() {
        Restore();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        if (saved < 0) return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }
    fs::path path;
    int saved = -1;
};

class SeededRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        dir = petri::testing::TestFolder("petri_seeded_");
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        engine::AppFolders::SetPrivateDataFolder((dir / "data").string());
    }
    void TearDown() override {
        sandbox::SandboxReport::printEachSecond = false;
        engine::AppFolders::Reset();
        DataCenter::ResetToInitialValues();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // What `petri --headless --designs <designs> --seed <seed> --frames <frames>` prints,
    // started the way the program starts: a fresh engine, the scenes registered with the
    // command line's start options, the library ticking the designs and pressing Play.
    std::string HeadlessRun(const std::string& designs, std::uint64_t seed, int frames) {
        StdoutToFile capture(dir / ("run" + std::to_string(++runs) + ".txt"));
        engine::Random::Seed(seed);
        engine::StandardEngine engine;
        RegisterBuiltInScenes(engine);
        RegisterCheckScenes(engine);
        GameStartOptions start;
        start.reportRuns = true;
        start.pickDesigns = designs;
        start.startRunAtOnce = true;
        RegisterScenes(engine, start);
        sandbox::SandboxReport::printEachSecond = true;
        AppOptions options;
        options.headless = true;
        options.frames = frames;
        const std::string scene = ResolveStartScene(engine, "Library");
        EXPECT_EQ(RunHeadless(engine, scene, options), 0);
        FinishDesignRun();
        return capture.Finish();
    }

    fs::path dir;
    int runs = 0;
};

// A minute of the four default designs, twice in one process, with nothing reset between
// the runs beyond what the program itself does when it starts one.
TEST_F(SeededRun, AMinuteRunTwiceInOneProcessPrintsTheSameTable) {
    const std::string first = HeadlessRun("all", 1, 3602);
    const std::string second = HeadlessRun("all", 1, 3602);
    // The table really is a minute of a living dish, not an empty or stalled run (the
    // library takes its first frames to tick the designs, so 3602 frames report 59 s).
    ASSERT_NE(first.find("\nt=59 population="), std::string::npos) << first;
    EXPECT_EQ(first.find("\nt=60 "), std::string::npos) << first;
    ASSERT_NE(first.find("summary: seconds=59 "), std::string::npos) << first;
    EXPECT_EQ(first.find(" births=0 "), std::string::npos) << first;
    EXPECT_EQ(second, first);
}

// Another seed gives another run: the table follows the seed rather than ignoring it.
TEST_F(SeededRun, AnotherSeedGivesAnotherTable) {
    const std::string one = HeadlessRun("all", 1, 1202);
    const std::string two = HeadlessRun("all", 2, 1202);
    ASSERT_NE(one.find("\nt=19 population="), std::string::npos) << one;
    EXPECT_NE(one, two);
    // ...and going back to the first seed brings its table back.
    EXPECT_EQ(HeadlessRun("all", 1, 1202), one);
}

}  // namespace
}  // namespace petri
