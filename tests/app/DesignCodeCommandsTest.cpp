// `--export-design` and `--import-design`: a design passes through its code into a data
// folder as one new design, and a bad id or code is refused with a message and no change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DesignCodeCommands.h"
#include "TestFolder.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

class DesignCodeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        DataCenter::ResetToInitialValues();
        dir = petri::testing::TestFolder("petri_codes_");
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::AppFolders::SetPrivateDataFolder(dir.string());
        engine::Preferences::Reload();
    }
    void TearDown() override {
        engine::AppFolders::Reset();
        engine::Preferences::Reload();
        DataCenter::ResetToInitialValues();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs a command, keeping what it prints.
    int Run(int (*command)(const std::string&), const std::string& arg) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = command(arg);
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }
    std::vector<std::string> Entries() const {
        return XmlService::ReadNodeName(UnitDataManager::IndexPath(dir.string()));
    }
    static std::string Line(const std::string& s) { return s.substr(0, s.find('\n')); }

    fs::path dir;
    std::string out;
    std::string err;
};

TEST_F(DesignCodeCommands, ADefaultDesignTravelsThroughItsCodeIntoANewDesign) {
    ASSERT_EQ(Run(ExportDesignCommand, "1005"), 0) << err;
    const std::string code = Line(out);
    ASSERT_TRUE(ShareCode::Decode(code)) << code;

    // A folder the library never opened gets the defaults first, then the one import.
    ASSERT_EQ(Run(ImportDesignCommand, code), 0) << err;
    const std::string id = Line(out);
    ASSERT_TRUE(UnitDataManager::IsUnitId(id)) << out;
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries.back(), "unit_" + id);
    EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), 1);

    // The stored copy gives the same code as the original.
    ASSERT_EQ(Run(ExportDesignCommand, id), 0) << err;
    EXPECT_EQ(Line(out), code);

    // A second import adds exactly one more file and entry, and raises the version again.
    ASSERT_EQ(Run(ImportDesignCommand, code), 0) << err;
    EXPECT_EQ(Entries().size(), 10u);
    EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), 2);
}

TEST_F(DesignCodeCommands, ABadIdOrCodeIsRefusedWithItsMessageAndChangesNothing) {
    ASSERT_EQ(Run(ExportDesignCommand, "1001"), 0);
    const std::string good = Line(out);
    ASSERT_EQ(Run(ImportDesignCommand, good), 0);
    const auto entries = Entries();
    const auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator());

    struct Case {
        int (*command)(const std::string&);
        std::string arg;
        const char* message;
    };
    const Case cases[] = {
        {ExportDesignCommand, "42", "no stored or default design has the id 42"},
        {ExportDesignCommand, "../unit_1001", "not a design id"},
        {ExportDesignCommand, "", "not a design id"},
        {ImportDesignCommand, "", "empty"},
        {ImportDesignCommand, "PETRI1-" + good.substr(8), "too short"},
        {ImportDesignCommand, good.substr(0, good.size() - 4) + "AAAA", "checksum"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.command, c.arg), 2) << c.arg;
        EXPECT_TRUE(out.empty()) << c.arg << ": " << out;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.arg << ": " << err;
        EXPECT_EQ(Entries(), entries) << c.arg;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), files) << c.arg;
        EXPECT_EQ(engine::Preferences::GetInt(DataCenter::versionKey, 0), 1) << c.arg;
    }
}

}  // namespace
}  // namespace petri
