// Preferences.json as a hostile or damaged file: nothing in it may crash the game, and an
// unreadable file is kept, never silently replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "engine/core/Preferences.h"

namespace petri::testing {
namespace {

using engine::Preferences;
namespace fs = std::filesystem;

// Puts a damaged, odd or absent Preferences.json in the scratch folder, then reads and saves
// through Preferences as a session would. Preferences holds its values in memory shared by the
// whole process, so after something has been read, a test that changes the file must call Reload
// to see it. Content that cannot be parsed is moved aside under a new name, a path that cannot be
// opened stays as it is while changes live in memory, and a missing file simply starts empty.
class PreferencesFileTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // Needs the base SetUp first, which points the app folders at the scratch folder. The file
        // is not read until a value is asked for: ModestNestingStillLoads writes its file after
        // this call and still sees it.
        Preferences::Reload();
    }
    void TearDown() override {
        // Drops the values before the base deletes the folder they came from, so none reach the
        // next test.
        Preferences::Reload();
        StorageFixture::TearDown();
    }
    // Files in the folder whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
        }
        return out;
    }
};

TEST_F(PreferencesFileTest, UnreadableFilesAreMovedAsideBeforeTheNextSave) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // An empty file counts as unreadable, unlike a missing one, and so does valid JSON that is not
    // an object. In the last row the braces balance: 1 + 5000 opened, 5001 closed.
    const Case cases[] = {
        {"truncated", R"({"LocalDataVersion":4,"LanguageType":"Japa)"},
        {"garbled", "\x9C\x01\xFF{{\"LocalDataVersion\"::4"},
        {"empty", ""},
        {"not an object", R"([4,"Japanese"])"},
        {"deeply nested", std::string(80000, '[') + std::string(80000, ']')},
        {"nested object", R"({"a":)" + std::string(5000, '{') + std::string(5001, '}')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty folder, or the file moved aside by the row before would make the
        // count below 2.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("Preferences.json", c.bytes);
        Preferences::Reload();
        engine::Log::Clear();

        // The start of the game reads and then saves at once.
        EXPECT_EQ(Preferences::GetInt("LocalDataVersion", -1), -1);
        // This save writes a new Preferences.json, so the damaged bytes survive only if they were
        // moved before it.
        Preferences::SetString("LanguageType", "English");

        const auto kept = FilesStartingWith("Preferences.json.unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(engine::TextFile::ReadAllBytes(kept[0].string()), c.bytes);
        EXPECT_TRUE(engine::Log::Contains("unreadable"));
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetString("LanguageType"), "English");
    }
}

TEST_F(PreferencesFileTest, ModestNestingStillLoads) {
    Write("Preferences.json", R"({"LocalDataVersion":2,"extra":{"a":[[1,2],[3]]}})");
    EXPECT_EQ(Preferences::GetInt("LocalDataVersion"), 2);
    // A save must carry along members the game does not know, so extra is looked for again with
    // its nesting intact.
    Preferences::SetInt("LocalDataVersion", 3);
    EXPECT_TRUE(FilesStartingWith("Preferences.json.unreadable-").empty());
    EXPECT_NE(Read("Preferences.json").find(R"("extra":{"a":[[1,2],[3]]})"), std::string::npos);
}

TEST_F(PreferencesFileTest, AFileThatCannotBeOpenedIsLoggedAndNeverOverwritten) {
    // Neither can be read as a file; both must survive the session as they are.
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    // Opening a fifo for reading normally blocks until a writer appears, so a read that ignored
    // the file type would hang instead of failing.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(Path("Preferences.json"));
        Preferences::Reload();
        engine::Log::Clear();

        EXPECT_EQ(Preferences::GetInt("LocalDataVersion", -1), -1);
        EXPECT_TRUE(engine::Log::Contains("Preferences.json"));
        Preferences::SetInt("LocalDataVersion", 5);
        EXPECT_EQ(Preferences::GetInt("LocalDataVersion"), 5) << "kept in memory";

        struct stat st {};
        // lstat inspects the entry without opening it, so the fifo cannot block here.
        ASSERT_EQ(::lstat(Path("Preferences.json").c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "the file was replaced";
        // The trailing dot in the prefix matches moved or temporary siblings but not
        // Preferences.json itself.
        EXPECT_TRUE(FilesStartingWith("Preferences.json.").empty());
    }
}

TEST_F(PreferencesFileTest, AMissingFileIsAQuietFirstRun) {
    EXPECT_EQ(Preferences::GetInt("LocalDataVersion", -1), -1);
    Preferences::SetInt("LocalDataVersion", 1);
    EXPECT_EQ(Read("Preferences.json"), R"({"LocalDataVersion":1})");
    EXPECT_TRUE(FilesStartingWith("Preferences.json.").empty());
}

}  // namespace
}  // namespace petri::testing
