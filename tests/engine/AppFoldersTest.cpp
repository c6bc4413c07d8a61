// Where the state folder comes from, and when a folder counts as writable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"

using namespace petri::engine;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // Sets one variable, or removes it when value is nullopt. The old value is recorded only the
    // first time a name is seen, so a test may set the same name many times in a loop and the
    // destructor still restores what was there before the test.
    void Set(const char* name, const std::optional<std::string>& value) {
        if (saved.end() == std::find_if(saved.begin(), saved.end(),
                                        [&](const auto& s) { return s.first == name; })) {
            const char* old = std::getenv(name);
            // The old value is copied into a string because a later setenv may invalidate the
            // pointer getenv returned.
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again rather than left behind as an empty
    // one.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets a folder named after itself, so tests running at the same time do not
        // delete each other's files.
        root = fs::path(::testing::TempDir()) / (std::string("petri_folders_") + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        AppFolders::Reset();
    }
    void TearDown() override {
        AppFolders::Reset();
        // Tests take write permission away from folders, and entries in such a folder cannot be
        // deleted, so the owner's rights are added back before the tree is removed.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(AppFoldersTest, StateFolderComesFromTheEnvironmentInOrder) {
    ScopedEnv env;
    const std::string home = (root / "home").string();
    // Each row sets all three variables, so nothing carries over from the row before.
    // PETRI_STATE_DIR wins over XDG_STATE_HOME, which wins over HOME, and a relative XDG path is
    // passed over. The XDG folder gets "petri" appended, while PETRI_STATE_DIR is used as it
    // stands, less its trailing slash.
    struct Case {
        std::optional<std::string> stateDir, xdgState, homeDir;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, home, home + "/.local/state/petri"},
        {std::nullopt, "relative/is/ignored", home, home + "/.local/state/petri"},
        {std::nullopt, (root / "xdg").string() + "/", home, (root / "xdg" / "petri").string()},
        {(root / "env").string() + "/", (root / "xdg").string(), home, (root / "env").string()},
    };
    for (const Case& c : cases) {
        env.Set("PETRI_STATE_DIR", c.stateDir);
        env.Set("XDG_STATE_HOME", c.xdgState);
        env.Set("HOME", c.homeDir);
        EXPECT_EQ(AppFolders::StateFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << "made on first use: " << c.expected;
    }
    // A folder set by the program wins even though the last row left PETRI_STATE_DIR set.
    AppFolders::SetStateFolder((root / "cli").string());
    EXPECT_EQ(AppFolders::StateFolder(), (root / "cli").string());
    AppFolders::SetStateFolder("");
    // That variable is still set here, so its folder is the answer once more.
    EXPECT_EQ(AppFolders::StateFolder(), (root / "env").string());
}

TEST_F(AppFoldersTest, OnlyAnExistingFolderMarkedWritableIsWritable) {
    fs::create_directories(root / "open");
    fs::create_directories(root / "locked");
    // Read and execute rights stay, so only the lack of write permission can make the answer
    // false.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::others_read);
    std::ofstream(root / "file") << "x";
    struct Case {
        const char* leaf;
        bool writable;
    };
    const Case cases[] = {{"open", true}, {"locked", false}, {"file", false}, {"missing", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppFolders::IsWritableFolder((root / c.leaf).string()), c.writable) << c.leaf;
    }
    EXPECT_FALSE(AppFolders::IsWritableFolder(""));
}

// The same question is asked with the installation missing, then present, then locked. The answer
// has to change each time, so it must not be remembered from the first call.
TEST_F(AppFoldersTest, RunTimeFilesFollowTheInstallationsWritability) {
    AppFolders::SetInstallDataFolder((root / "install").string() + "/");
    AppFolders::SetStateFolder((root / "state").string());
    EXPECT_EQ(AppFolders::InstallWriteFolder(), (root / "state").string()) << "missing install";
    fs::create_directories(root / "install");
    EXPECT_EQ(AppFolders::InstallWriteFolder(), (root / "install").string());
    fs::permissions(root / "install", fs::perms::all & ~(fs::perms::owner_write |
                                                         fs::perms::group_write |
                                                         fs::perms::others_write));
    EXPECT_EQ(AppFolders::InstallWriteFolder(), (root / "state").string());
}

}  // namespace
