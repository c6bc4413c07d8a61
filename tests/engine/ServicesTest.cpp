/*
 * Tests the engine's stored preferences, bundled text resources, data folders, locale handling and
 * haptics record. These services keep process-wide state behind static calls, so the fixture gives
 * each test that uses it fresh folders under the temp directory and puts the services back
 * afterwards. Preference tests write, call Reload and then read, so a passing check means the
 * value came from the file and not from memory. Resource tests place real files under the install
 * folder and load them by name. The Device tests do not use the fixture, so they reset or clear
 * what they touch themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"

using namespace petri::engine;
namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and replaces any earlier content. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of its statement, so the file is complete
// before the caller reads it.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets its own private and install folders.
class ServicesTest : public ::testing::Test {
protected:
    // The folders must be set before Reload, or Preferences could still hold values from the
    // previous test's store.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name both go into the path, for example
        // petri_services_PreferencesTest_DeletionIsPersistedToo, so two tests never share a
        // folder.
        root = fs::path(::testing::TempDir()) /
               (std::string("petri_services_") + info->test_suite_name() + "_" + info->name());
        // A run that stopped before TearDown may have left files here.
        fs::remove_all(root);
        AppFolders::SetPrivateDataFolder((root / "data").string());
        AppFolders::SetInstallDataFolder((root / "install").string());
        Preferences::Reload();
    }
    // The folders go back to their defaults before the reload, so no value from this test's store
    // is carried on; the files are deleted last.
    void TearDown() override {
        AppFolders::Reset();
        Preferences::Reload();
        Device::Reset();
        fs::remove_all(root);
    }
    fs::path root;
};

using PreferencesTest = ServicesTest;

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    Preferences::SetInt("LocalDataVersion", 3);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("LanguageType", "Japanese");
    // Non-ASCII bytes, quotes and a newline check that the text is escaped on writing and restored
    // on reading.
    Preferences::SetString("name", "\xE5\xBE\xAE\xE7\x94\x9F\xE7\x89\xA9 \"quoted\"\n");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("LocalDataVersion"), 3);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f) << "floats read back bit for bit";
    EXPECT_EQ(Preferences::GetString("LanguageType"), "Japanese");
    EXPECT_EQ(Preferences::GetString("name"), "\xE5\xBE\xAE\xE7\x94\x9F\xE7\x89\xA9 \"quoted\"\n");
    EXPECT_TRUE(fs::exists(Preferences::FilePath()));
    EXPECT_FALSE(fs::exists(Preferences::FilePath() + ".tmp")) << "the temporary is renamed over";
}

// A getter does not convert between types: asking for an int where a string is stored gives the
// caller's default, just as a missing key does.
TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheDefault) {
    EXPECT_EQ(Preferences::GetInt("absent", -7), -7);
    EXPECT_FALSE(Preferences::HasKey("absent"));
    Preferences::SetString("k", "text");
    EXPECT_EQ(Preferences::GetInt("k", 5), 5);
    EXPECT_EQ(Preferences::GetFloat("k", 1.5f), 1.5f);
    Preferences::SetInt("k", 2);  // one namespace: the int replaces the string
    EXPECT_EQ(Preferences::GetString("k", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("k"), 2);
}

TEST_F(PreferencesTest, DeletionIsPersistedToo) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    // Without this reload the checks would only show that the key left memory. Key b shows that
    // deleting one key keeps the others.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, TornOrForeignFileReadsAsEmptyAndIsLogged) {
    // The second case needs its explicit length, 4 escaped bytes plus 8 characters making 12;
    // without it the string would end at its leading zero byte and repeat the empty case.
    const std::string cases[] = {
        "{\"LocalDataVersion\": 4, \"Lang",  // cut off mid-write
        std::string("\0\0\0\x7f garbage", 12),
        "[1, 2, 3]",  // valid JSON, but not a store
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Cleared for each case, so a message from an earlier one cannot satisfy the log check
        // below.
        Log::Clear();
        WriteText(Preferences::FilePath(), text);
        Preferences::Reload();
        // The first case holds a readable 4 before the cut; getting -1 shows that nothing is
        // salvaged from a partly valid file.
        EXPECT_EQ(Preferences::GetInt("LocalDataVersion", -1), -1);
        EXPECT_TRUE(Log::Contains("Preferences")) << "a broken file is never silent";
        // The game goes on: the next change writes a sound file.
        Preferences::SetInt("LocalDataVersion", 1);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("LocalDataVersion"), 1);
    }
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    Preferences::SetFloat("f", 2.0f);
    Preferences::SetFloat("f", std::numeric_limits<float>::infinity());
    Preferences::SetFloat("g", std::nanf(""));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetFloat("f"), 2.0f);
    EXPECT_FALSE(Preferences::HasKey("g"));
}

// No Reload is called here: changing the folder alone must switch stores, and the value 1 in the
// first must survive writing 2 in the second.
TEST_F(PreferencesTest, FollowsThePrivateDataFolder) {
    Preferences::SetInt("x", 1);
    AppFolders::SetPrivateDataFolder((root / "other").string());
    EXPECT_FALSE(Preferences::HasKey("x"));
    Preferences::SetInt("x", 2);
    AppFolders::SetPrivateDataFolder((root / "data").string());
    EXPECT_EQ(Preferences::GetInt("x"), 1);
}

using ResourcesTest = ServicesTest;

TEST_F(ResourcesTest, LoadsByNameWithAnyExtension) {
    fs::path res = root / "install" / "Resources";
    WriteText(res / "LanguagesData" / "English.txt", "\xEF\xBB\xBFkey=value\r\n");
    WriteText(res / "Config", "no extension");
    EXPECT_EQ(Resources::LoadText("LanguagesData/English"), "\xEF\xBB\xBFkey=value\r\n")
        << "bytes as stored";
    EXPECT_EQ(Resources::LoadText("Config"), "no extension");
    EXPECT_EQ(Resources::LoadText("LanguagesData/French"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Missing/English"), std::nullopt);
}

// Order is by character, not by number: unit_10 comes before unit_2 because 1 sorts before 2. The
// hidden file and the subfolder are left out, which leaves three entries.
TEST_F(ResourcesTest, FolderListingIsInNameOrderWithoutExtensions) {
    fs::path dir = root / "install" / "Resources" / "DefaultUnitData";
    WriteText(dir / "unit_2.json", "two");
    WriteText(dir / "unit_10.json", "ten");
    WriteText(dir / "unit_1.json", "one");
    WriteText(dir / ".hidden", "x");
    fs::create_directories(dir / "sub");
    auto all = Resources::LoadAllText("DefaultUnitData");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "unit_1");
    EXPECT_EQ(all[1].name, "unit_10");
    EXPECT_EQ(all[2].name, "unit_2");
    EXPECT_EQ(all[0].text, "one");
    EXPECT_TRUE(Resources::LoadAllText("Nothing").empty());
}

TEST_F(ResourcesTest, NamesCannotLeaveTheResourceFolder) {
    // The file really exists at the place the names below point to, so an empty result cannot be
    // put down to a missing file.
    WriteText(root / "install" / "secret.txt", "outside");
    WriteText(root / "install" / "Resources" / "a..b.txt", "dots inside a name are fine");
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("LanguagesData/../../secret"), std::nullopt);
    EXPECT_EQ(Resources::LoadText((root / "install" / "secret").string()), std::nullopt);
    EXPECT_TRUE(Resources::LoadAllText("..").empty());
    EXPECT_TRUE(Log::Contains("refused"));
    EXPECT_EQ(Resources::LoadText("a..b"), "dots inside a name are fine");
}

TEST_F(ServicesTest, PrivateFolderIsCreatedOnFirstUse) {
    fs::path folder = root / "deep" / "er";
    // Two levels are missing, so parents must be created as well.
    AppFolders::SetPrivateDataFolder(folder.string() + "/");
    EXPECT_EQ(AppFolders::PrivateDataFolder(), folder.string()) << "no trailing slash";
    EXPECT_TRUE(fs::is_directory(folder));
}

// Each step adds a stronger source while the weaker ones stay set: HOME, then XDG_DATA_HOME, then
// PETRI_DATA_DIR, then an explicit call. Changes show without a Reset, so the environment must be
// read on every call.
TEST_F(ServicesTest, PrivateFolderComesFromTheEnvironmentInOrder) {
    // The fixture's explicit folder would otherwise win over every variable.
    AppFolders::Reset();
    const char* saved[] = {std::getenv("PETRI_DATA_DIR"), std::getenv("XDG_DATA_HOME"),
                           std::getenv("HOME")};
    // Setting a variable may invalidate the pointers from getenv, so the text is copied first.
    // Afterwards the pointers serve only to tell an unset variable from an empty one.
    std::string keep[3];
    for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::unsetenv("PETRI_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(AppFolders::PrivateDataFolder(), (root / "home" / ".local/share/petri").string());
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(AppFolders::PrivateDataFolder(), (root / "home" / ".local/share/petri").string());
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    EXPECT_EQ(AppFolders::PrivateDataFolder(), (root / "xdg" / "petri").string());
    ::setenv("PETRI_DATA_DIR", (root / "env").c_str(), 1);
    EXPECT_EQ(AppFolders::PrivateDataFolder(), (root / "env").string());
    AppFolders::SetPrivateDataFolder((root / "cli").string());
    EXPECT_EQ(AppFolders::PrivateDataFolder(), (root / "cli").string());
    const char* names[] = {"PETRI_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this restore.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(names[i], keep[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

// Chinese is split by region or script, with a bare zh counting as simplified. Letter case, a
// hyphen for the underscore, and any encoding or modifier suffix make no difference.
TEST(DeviceTest, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"ja_JP.UTF-8", "Japanese"},
        {"ko_KR.EUC-KR", "Korean"},
        {"en_US.UTF-8", "English"},
        {"en_GB@euro", "English"},
        {"EN_us", "English"},
        {"fr_FR.UTF-8", "French"},
        {"de_DE", "German"},
        {"pt_BR", "Portuguese"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language);
    }
}

TEST(DeviceTest, OverrideWinsOverTheLocaleUntilCleared) {
    Device::Reset();
    Device::SetSystemLanguage("Korean");
    EXPECT_EQ(Device::SystemLanguage(), "Korean");
    Device::SetSystemLanguage("");
    // The machine's locale is not known in advance, so the expected value is worked out here from
    // the first variable that is set and not empty. With LC_ALL empty, LC_MESSAGES unset and LANG
    // at ja_JP.UTF-8, that gives Japanese.
    EXPECT_EQ(Device::SystemLanguage(), Device::LanguageFromLocale([] {
                  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
                      if (const char* s = std::getenv(v); s && *s) return std::string(s);
                  return std::string();
              }()));
}

TEST(DeviceTest, HapticsRecordEveryImpact) {
    Haptics::ClearRecord();
    std::vector<HapticImpact> rumbled;
    // The handler refers to a local vector, so it must be removed before the test returns.
    Haptics::SetRumbleHandler([&rumbled](HapticImpact i) { rumbled.push_back(i); });
    Haptics::Impact(HapticImpact::Light);
    Haptics::Impact(HapticImpact::Heavy);
    Haptics::SetRumbleHandler(nullptr);
    Haptics::Impact(HapticImpact::Medium);  // recorded, but no rumble is left to hear it
    EXPECT_EQ(Haptics::Recorded(), (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy,
                                                              HapticImpact::Medium}));
    EXPECT_EQ(rumbled, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy}));
    Haptics::ClearRecord();
}

}  // namespace
