// `--designs` on the player's saved designs: a file that does not name its own design is
// refused with a message, never run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "domain/DataCenter.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "scenes/DesignRun.h"
#include "scenes/SceneRegistry.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty private data folder and an engine with the scenes registered, so the
// only saved designs are the ones written through WriteDesign.
class DesignRunFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        DataCenter::ResetToInitialValues();
        dir = petri::testing::TestFolder("petri_designrun_");
        // Clears what an earlier run with the same process id may have left, so no old unit file
        // can be picked up.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::AppFolders::SetPrivateDataFolder(dir.string());
        RegisterScenes(engine);
    }
    void TearDown() override {
        engine::AppFolders::Reset();
        DataCenter::ResetToInitialValues();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The id picks only the file name and the JSON goes in as given, so a test can make the two
    // disagree.
    void WriteDesign(const std::string& id, const std::string& json) {
        engine::TextFile::WriteAllBytesAtomic((dir / ("unit_" + id + ".json")).string(), json);
    }

    engine::StandardEngine engine;
    fs::path dir;
};

TEST_F(DesignRunFileTest, SavedDesignsWithoutTheirOwnIdAreRefused) {
    const char* bad[] = {
        R"({"id":null,"name":"nameless","size":0.5,"maxSpeed":3.0})",
        R"({"name":"no id","size":0.5,"maxSpeed":3.0})",
        R"({"id":"78","name":"another's id","size":0.5,"maxSpeed":3.0})",
    };
    // Every round overwrites unit_77.json; clearing the log each time means "design refused" must
    // come from this round's call.
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        WriteDesign("77", json);
        engine::Log::Clear();
        std::string error;
        EXPECT_FALSE(PrepareDesignRun(engine, "77", error));
        EXPECT_NE(error.find("77"), std::string::npos) << error;
        EXPECT_TRUE(engine::Log::Contains("design refused"));
        EXPECT_EQ(DataCenter::SelectedUnitProperty.Size(), 0u);
    }
    // Same file, size and speed as the refused ones, but with the matching id: this shows that the
    // id decided the refusals.
    WriteDesign("77", R"({"id":"77","name":"fine","size":0.5,"maxSpeed":3.0})");
    std::string error;
    EXPECT_TRUE(PrepareDesignRun(engine, "77", error)) << error;
}

}  // namespace
}  // namespace petri
