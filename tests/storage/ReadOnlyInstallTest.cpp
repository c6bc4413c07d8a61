// An installation folder the game cannot write to: the log and the configuration file move
// to the per-user state folder with the same names and formats, and a log line that cannot
// be written anywhere never turns a handled failure into a different one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "library/XmlService.h"
#include "storage/StorageFixture.h"

namespace petri::testing {
namespace {

namespace fs = std::filesystem;

class ReadOnlyInstallTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        fs::create_directories(install());
        fs::create_directories(dir / "data");
        engine::AppFolders::SetInstallDataFolder(install().string());
        engine::AppFolders::SetPrivateDataFolder((dir / "data").string());
        engine::AppFolders::SetStateFolder(state().string());
    }
    void TearDown() override {
        // Give the write bit back so the whole scratch folder can be removed.
        fs::permissions(install(), fs::perms::owner_all, fs::perm_options::add);
        StorageFixture::TearDown();
    }
    fs::path install() const { return dir / "install"; }
    fs::path state() const { return dir / "state"; }
    void MakeInstallReadOnly() const {
        fs::permissions(install(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    static bool IsEmptyFolder(const fs::path& folder) { return fs::is_empty(folder); }
};

TEST_F(ReadOnlyInstallTest, LogAndConfigurationGoToTheStateFolder) {
    MakeInstallReadOnly();
    EXPECT_EQ(XmlService::LogPath(), state().string() + "/log.txt");
    EXPECT_EQ(XmlService::ConfigPath(), state().string() + "//Config.xml");

    // A failed read is logged, in the usual format, where it can be written.
    EXPECT_EQ(XmlService::ReadElement(Path("nothing.xml"), "Volume"), std::nullopt);
    const std::string log = engine::TextFile::ReadAllBytes((state() / "log.txt").string());
    EXPECT_TRUE(log.ends_with(": " + XmlService::ReadFailureMessage("Volume") + "\n\r")) << log;

    // The configuration file is read and updated there too.
    engine::TextFile::WriteAllBytesAtomic((state() / "Config.xml").string(),
                                          "<Config><Music>on</Music></Config>");
    XmlService::UpdataElement("music", "off");
    EXPECT_EQ(XmlService::ReadElement("Music"), "off");
    EXPECT_TRUE(IsEmptyFolder(install())) << "nothing may be written into the installation";
}

TEST_F(ReadOnlyInstallTest, AWritableInstallFolderKeepsItsFilesAndIsAskedAfresh) {
    XmlService::WriteLog("while writable");
    EXPECT_TRUE(engine::TextFile::Exists((install() / "log.txt").string()));
    EXPECT_FALSE(fs::exists(state())) << "the state folder is made only when it is needed";

    MakeInstallReadOnly();
    XmlService::WriteLog("once read-only");
    EXPECT_NE(engine::TextFile::ReadAllBytes((state() / "log.txt").string()).find("once read-only"),
              std::string::npos);
    EXPECT_EQ(engine::TextFile::ReadAllBytes((install() / "log.txt").string()).find("once read-only"),
              std::string::npos);
}

// Each handled operation on a missing file, with nowhere to write the log: the caller
// sees the operation's own outcome, and the lost line is reported to the debug log.
TEST_F(ReadOnlyInstallTest, ALogLineWithNowhereToGoLeavesEachOperationsOwnOutcome) {
    MakeInstallReadOnly();
    Write("plain", "x");
    engine::AppFolders::SetStateFolder(Path("plain") + "/state");
    const std::string missing = Path("nothing.xml");
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case rethrowing[] = {
        {"UpdateElement", [&] { XmlService::UpdateElement(missing, "Volume", "1"); }},
        {"UpdataElement", [&] { XmlService::UpdataElement("Volume", "1"); }},
        {"ExistsValue", [&] { XmlService::ExistsValue(missing, "1"); }},
    };
    for (const Case& c : rethrowing) {
        engine::Log::Clear();
        EXPECT_THROW(c.call(), std::system_error) << c.name << ": the file's own failure";
        EXPECT_TRUE(engine::Log::Contains("cannot write the log file")) << c.name;
    }
    engine::Log::Clear();
    EXPECT_EQ(XmlService::ReadElement(missing, "Volume"), std::nullopt);
    EXPECT_EQ(XmlService::ReadElement("Volume"), std::nullopt);
    EXPECT_TRUE(engine::Log::Contains("cannot write the log file"));
    EXPECT_TRUE(IsEmptyFolder(install()));
}

}  // namespace
}  // namespace petri::testing
