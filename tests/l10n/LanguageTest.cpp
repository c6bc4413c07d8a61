// Languages: deciding from preference and device, the file syntax, loading the table and
// redrawing labels; and the packaged language files themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "TestFolder.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/TextFile.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

// Preferences, device, folders and DataCenter are reached through static calls and outlive a test,
// so they are reset both before and after each one. Every test works in its own folder tree, with
// private and install data pointing at the same place.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        dir = petri::testing::TestFolder("petri_l10n_");
        // Clears what an interrupted run may have left behind, so a test that expects a missing
        // language file does not find an old one.
        fs::remove_all(dir);
        fs::create_directories(dir / "Resources" / "LanguagesData");
        // The folders are switched before Preferences is reloaded and emptied, so DeleteAll is not
        // called while the previous folders are still set.
        engine::AppFolders::SetPrivateDataFolder(dir.string());
        engine::AppFolders::SetInstallDataFolder(dir.string());
        engine::Preferences::Reload();
        engine::Preferences::DeleteAll();
    }
    void TearDown() override {
        // Mirrors SetUp: preferences are emptied while the folders still point at dir, and
        // reloaded only once AppFolders is back to its defaults.
        engine::Preferences::DeleteAll();
        engine::AppFolders::Reset();
        engine::Preferences::Reload();
        engine::Device::Reset();
        DataCenter::ResetToInitialValues();
        // The error_code form does not throw, so a folder that cannot be removed does not fail a
        // test that otherwise passed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Binary mode keeps carriage returns, byte-order marks and foreign bytes exactly as given. The
    // stream is a temporary, so the file is closed when the statement ends and can be loaded
    // straight away; an existing file is overwritten.
    void WriteLanguage(const std::string& root, const std::string& text) {
        std::ofstream(dir / "Resources" / "LanguagesData" / (root + ".txt"), std::ios::binary)
            << text;
    }

    // Starts each label with a text and font that no language file or font table here contains, so
    // an untouched label can be recognised later. A null key leaves the LGKey component out, while
    // an empty string adds one with an empty key; the two are separate cases.
    engine::Text* Label(const std::string& name, const char* key) {
        auto* go = engine::GameObject::Create<engine::RectTransform>(name);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("scene text");
        text->SetFont("SceneFont");
        if (key) go->AddComponent<LGKey>(key);
        return text;
    }

    engine::StandardEngine engine;
    fs::path dir;
};

TEST_F(LanguageTest, DecisionFromPreferenceAndDevice) {
    struct Case {
        const char* preference;  // nullptr: never stored
        const char* device;
        LanguageType expected;
        const char* logLine;
        const char* stored;
    };
    // A stored name counts only when it matches exactly: "english" and "Korean " are passed over
    // and the device decides. A device language outside the supported names, such as "German" or
    // the lower-case "japanese", gives English.
    const Case cases[] = {
        {nullptr, "Japanese", LanguageType::Japanese, "system lg", "Japanese"},
        {nullptr, "German", LanguageType::English, "system lg", "English"},
        {nullptr, "Unknown", LanguageType::English, "system lg", "English"},
        {"english", "Korean", LanguageType::Korean, "system lg", "Korean"},
        {"", "ChineseTraditional", LanguageType::ChineseTraditional, "system lg",
         "ChineseTraditional"},
        {"ChineseTraditional", "Japanese", LanguageType::ChineseTraditional, "user lg",
         "ChineseTraditional"},
        {"English", "ChineseSimplified", LanguageType::English, "user lg", "English"},
        {"Korean ", "japanese", LanguageType::English, "system lg", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preference ? c.preference : "(none)") + " / " + c.device);
        // Without this the choice stored by the previous case would still be there, and a null
        // preference would not mean "never stored".
        engine::Preferences::DeleteAll();
        if (c.preference) engine::Preferences::SetString("LanguageType", c.preference);
        engine::Device::SetSystemLanguage(c.device);
        engine::Log::Clear();

        LanguageManager::LoadCurrentLanguage();
        EXPECT_EQ(DataCenter::mLanguage, c.expected);
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        // The decision is written back, replacing an unusable value: "english" on a Korean device
        // ends up stored as "Korean".
        EXPECT_EQ(engine::Preferences::GetString("LanguageType"), c.stored);
    }
    EXPECT_EQ(DataCenter::SystemLanguage,
              (std::vector<std::string>{"ChineseSimplified", "ChineseTraditional", "Korean",
                                        "Japanese", "English"}));
}

TEST_F(LanguageTest, LaterStartsFollowTheStoredChoice) {
    engine::Device::SetSystemLanguage("Japanese");
    LanguageManager::LoadCurrentLanguage();
    // The device now disagrees with the stored choice, so the result shows which of the two was
    // followed.
    engine::Device::SetSystemLanguage("Korean");
    engine::Preferences::Reload();  // as after a restart
    // Drops the lines of the first load, so "user lg" can only come from the second.
    engine::Log::Clear();
    LanguageManager::LoadCurrentLanguage();
    EXPECT_TRUE(engine::Log::Contains("user lg"));
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::Japanese);
}

TEST_F(LanguageTest, RootsAndNames) {
    struct Case {
        const char* name;
        LanguageType expected;
    };
    const Case cases[] = {
        {"ChineseSimplified", LanguageType::ChineseSimplified},
        {"ChineseTraditional", LanguageType::ChineseTraditional},
        {"Korean", LanguageType::Korean},
        {"Japanese", LanguageType::Japanese},
        {"English", LanguageType::English},
        {"korean", LanguageType::English},
        {"", LanguageType::English},
        {"French", LanguageType::English},
    };
    for (const auto& c : cases) {
        // The result arrives in DataCenter::mLanguage, not as a return value. Starting from a
        // language other than the expected one makes a call that changes nothing fail: Korean for
        // most cases, English when Korean is expected.
        DataCenter::mLanguage = LanguageType::Korean;
        if (c.expected == LanguageType::Korean) DataCenter::mLanguage = LanguageType::English;
        LanguageManager::GetLanguageType(c.name);
        EXPECT_EQ(DataCenter::mLanguage, c.expected) << c.name;
    }
    EXPECT_EQ(LanguageManager::GetLanguageRoot(LanguageType::ChineseTraditional),
              "ChineseTraditional");
    // Numbers that stand for no language still give a usable file root, so a bad cast does not
    // lead to a file name that cannot exist.
    EXPECT_EQ(LanguageManager::GetLanguageRoot(static_cast<LanguageType>(5)), "English");
    EXPECT_EQ(LanguageManager::GetLanguageRoot(static_cast<LanguageType>(-1)), "English");
}

TEST_F(LanguageTest, LinesAreCutAndTrimmed) {
    LanguageFile::Table table;
    // Each line covers one rule: a second equals sign ends the text, so "two" keeps only "first";
    // tabs, carriage returns, ideographic and no-break spaces are trimmed at both ends; and a
    // backslash followed by n stays as two characters. The last line has no line feed, which is
    // why nothing is counted as skipped.
    int skipped = LanguageFile::Parse(
        "tab\t=\tText with tab \r\n"
        "two=first=second\n"
        "wide\xE3\x80\x80=\xE3\x80\x80 ideographic spaces \xC2\xA0\r\n"
        "slash=a\\nb\n"
        "empty=\n"
        "Case=upper",
        "test", table);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(table, (LanguageFile::Table{{"tab", "Text with tab"},
                                          {"two", "first"},
                                          {"wide", "ideographic spaces"},
                                          {"slash", "a\\nb"},
                                          {"empty", ""},
                                          {"Case", "upper"}}));
    // Keys are case-sensitive, so a lookup must spell them as the file does.
    EXPECT_FALSE(table.contains("case"));
}

TEST_F(LanguageTest, BadLinesAreSkippedAndNamed) {
    LanguageFile::Table table;
    int skipped =
        LanguageFile::Parse("a=1\nno equals here\nb=2\na=3\n\nc=4\n", "LanguagesData/X", table);
    EXPECT_EQ(skipped, 4);  // lines 2, 4, 5 and the empty line after the final line feed
    // For a repeated key the first text wins: "a" stays "1" and the later "a=3" is counted as
    // skipped.
    EXPECT_EQ(table, (LanguageFile::Table{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
    // The second argument of Parse is only a label for these messages, and positions are counted
    // from one, as an editor shows them.
    EXPECT_TRUE(engine::Log::Contains("LanguagesData/X line 2"));
    EXPECT_TRUE(engine::Log::Contains("LanguagesData/X line 4: repeated key \"a\""));
    EXPECT_TRUE(engine::Log::Contains("LanguagesData/X line 5"));
    EXPECT_TRUE(engine::Log::Contains("LanguagesData/X line 7"));
}

TEST_F(LanguageTest, LoadingReplacesTheTableAndAMissingFileKeepsIt) {
    WriteLanguage("English", "\xEF\xBB\xBFui_start=Start\r\nonly_en=yes");
    WriteLanguage("Korean", "ui_start=시작");
    DataCenter::mLanguage = LanguageType::English;
    LanguageManager::LoadLanguages();
    EXPECT_EQ(LanguageManager::GetTextByKey("ui_start"), "Start");  // BOM not in the key
    // mLanguage is the language asked for, currentLanguage the one whose texts are loaded. They
    // agree after a successful load and part when a file is missing, as further down.
    EXPECT_EQ(DataCenter::currentLanguage, LanguageType::English);

    DataCenter::mLanguage = LanguageType::Korean;
    LanguageManager::LoadLanguages();
    EXPECT_EQ(LanguageManager::GetTextByKey("ui_start"), "시작");
    EXPECT_FALSE(LanguageManager::CheckLanguageKey("only_en"));  // old entries are gone
    // An unknown key gives an empty string, the same as a key with no text; CheckLanguageKey is
    // what tells them apart.
    EXPECT_EQ(LanguageManager::GetTextByKey("only_en"), "");

    engine::Log::Clear();
    DataCenter::mLanguage = LanguageType::Japanese;  // no file for it
    LanguageManager::LoadLanguages();
    EXPECT_EQ(LanguageManager::GetTextByKey("ui_start"), "시작");
    // Japanese is still the language asked for, but the table and currentLanguage stay together on
    // Korean, so the state keeps describing the texts on screen.
    EXPECT_EQ(DataCenter::currentLanguage, LanguageType::Korean);
    EXPECT_TRUE(engine::Log::Contains("LanguagesData/Japanese not found"));

    // The Korean table is loaded at this point, so reading "Start" afterwards proves that the
    // English file was really opened.
    DataCenter::mLanguage = static_cast<LanguageType>(99);  // falls back to English's file
    LanguageManager::LoadLanguages();
    EXPECT_EQ(LanguageManager::GetTextByKey("ui_start"), "Start");
}

TEST_F(LanguageTest, AFileInAnotherEncodingIsReportedNotRead) {
    // Loads a good table first, so the loop can check that a rejected file leaves it in place.
    WriteLanguage("English", "ui_start=Start");
    DataCenter::mLanguage = LanguageType::English;
    LanguageManager::LoadLanguages();
    // Korean saved as EUC-KR (no byte-order mark, not UTF-8), and Latin-1 text.
    const std::pair<const char*, std::string> foreign[] = {
        {"Korean", "ui_start=\xBD\xC3\xC0\xDB\nui_stop=\xC1\xA4\xC1\xF6"},
        {"Japanese", "ui_start=D\xE9marrer"},
    };
    for (const auto& [root, bytes] : foreign) {
        // Both samples break UTF-8: 0xBD cannot start a character, and 0xE9 must be followed by
        // two continuation bytes but meets the letter m.
        SCOPED_TRACE(root);
        WriteLanguage(root, bytes);
        engine::Log::Clear();
        // The result is dereferenced unchecked, so each root in the list must be an exact
        // LanguageType name.
        DataCenter::mLanguage = *EnumFromName<LanguageType>(root);
        LanguageManager::LoadLanguages();
        EXPECT_TRUE(engine::Log::Contains("neither UTF-8"));
        EXPECT_EQ(LanguageManager::GetTextByKey("ui_start"), "Start") << "the current texts stay";
        EXPECT_EQ(DataCenter::currentLanguage, LanguageType::English);
    }
    // The same text marked as UTF-16 is read.
    WriteLanguage("Korean", std::string("\xFF\xFEk\0=\0v\0", 8));
    DataCenter::mLanguage = LanguageType::Korean;
    LanguageManager::LoadLanguages();
    // The file holds eight bytes: the mark FF FE, then k, = and v at two bytes each, low byte
    // first. The length is passed to std::string because a C string would end at the first zero.
    EXPECT_EQ(LanguageManager::GetTextByKey("k"), "v");
}

TEST_F(LanguageTest, LabelsFollowALanguageChange) {
    WriteLanguage("English", "ui_start=Start\nui_stop=Stop");
    WriteLanguage("Japanese", "ui_start=スタート\nui_stop=ストップ");
    DataCenter::LGFont = {{LanguageType::English, "Latin"}, {LanguageType::Japanese, "CJK"}};
    engine::Text* start = Label("start", "ui_start");
    engine::Text* stop = Label("stop", "ui_stop");
    // Three ways to have nothing to show: a key that is in no file, an empty key, and no LGKey
    // component at all.
    engine::Text* unknown = Label("unknown", "no_such_key");
    engine::Text* blank = Label("blank", "");
    engine::Text* bare = Label("bare", nullptr);
    const std::vector<engine::Text*> labels = {start, stop, unknown, blank, bare};

    // The first switch brings the labels from their scene text to a known language, so the next
    // one tests a change between two loaded tables.
    LanguageManager::ChangeLanguage(LanguageType::English, true, labels);
    EXPECT_EQ(start->GetText(), "Start");
    EXPECT_EQ(start->Font(), "Latin");

    LanguageManager::ChangeLanguage(LanguageType::Japanese, true, labels);
    EXPECT_EQ(engine::Preferences::GetString("LanguageType"), "Japanese");
    for (engine::Text* t : {start, stop}) EXPECT_EQ(t->Font(), "CJK");
    EXPECT_EQ(start->GetText(), "スタート");
    EXPECT_EQ(stop->GetText(), "ストップ");
    // These labels keep their font as well as their text, although a Japanese font is registered:
    // the font is changed only along with a translated text.
    for (engine::Text* t : {unknown, blank, bare}) {
        EXPECT_EQ(t->GetText(), "scene text");
        EXPECT_EQ(t->Font(), "SceneFont");
    }
    // The message names the game object, so the label that lacks its component can be found in the
    // scene.
    EXPECT_TRUE(engine::Log::Contains("\"bare\" has no LGKey"));

    // A key changed at run time shows at the next redraw; without a font the text still
    // changes and the font stays.
    start->GetGameObject().GetComponent<LGKey>()->SetIGLKey("ui_stop");
    DataCenter::LGFont.clear();
    // Redraws a single label from the table already in memory; no file is read, so the new key is
    // looked up among the Japanese texts.
    LanguageManager::ChangeLanguageText(start);
    EXPECT_EQ(start->GetText(), "ストップ");
    EXPECT_EQ(start->Font(), "CJK");

    // A change that is not shown yet only stores the choice.
    LanguageManager::ChangeLanguage(LanguageType::English, false, labels);
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::English);
    // The Japanese text remains even though mLanguage now says English, so the two may differ
    // until the next load and redraw.
    EXPECT_EQ(stop->GetText(), "ストップ");

    // Handles to destroyed labels are passed over.
    std::vector<engine::Handle<engine::Text>> handles = {stop, unknown};
    engine::Destroy(&unknown->GetGameObject());
    // Runs a frame after Destroy, so the removal has been carried out before the handles are
    // walked.
    engine.Step(1.0f / 60);
    // Loads English, which the unshown change above left in mLanguage. Loading alone redraws
    // nothing; UpdateLanguageText then puts the new text on the labels that are still alive.
    LanguageManager::LoadLanguages();
    LanguageManager::UpdateLanguageText(handles);
    EXPECT_EQ(stop->GetText(), "Stop");
}

// The packaged files, read from the source tree so the test checks what is committed.
fs::path PackagedLanguages() {
    // Climbs from tests/l10n/LanguageTest.cpp through l10n and tests to the source root, so moving
    // this file to another depth means changing the number of steps. If the build passes a
    // relative __FILE__, the path depends on the working directory.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "Resources" /
           "LanguagesData";
}

// Checks that each value of an enum that names a text key finds it in the table. The values are
// cast from 0 up to EnumCount, so the enum must be numbered without gaps.
template <class E>
void ExpectKeysOf(const LanguageFile::Table& table, const std::string& root) {
    for (int i = 0; i < EnumCount<E>(); ++i) {
        auto key = EnumLanguageKey(static_cast<E>(i));
        // An empty key marks a value that has no text of its own, so there is nothing to look up.
        if (!key.empty()) {
            EXPECT_TRUE(table.contains(std::string(key))) << root << " lacks " << key;
        }
    }
}

TEST_F(LanguageTest, PackagedFilesParseCleanlyAndAgreeOnKeys) {
    std::set<std::string> firstKeys;
    for (int i = 0; i < EnumCount<LanguageType>(); ++i) {
        const std::string root = EnumName(static_cast<LanguageType>(i));
        SCOPED_TRACE(root);
        fs::path file = PackagedLanguages() / (root + ".txt");
        // Stops the test here, since parsing a file that is not there would only add misleading
        // failures.
        ASSERT_TRUE(fs::exists(file));
        LanguageFile::Table table;
        // Zero skipped lines also means no line feed at the end of a packaged file: the empty line
        // after it would count as one.
        EXPECT_EQ(LanguageFile::Parse(engine::TextFile::ReadAllText(file.string()), root, table), 0);

        std::set<std::string> keys;
        for (const auto& [key, text] : table) {
            keys.insert(key);
            EXPECT_FALSE(text.empty()) << key;
        }
        // The first language serves as the reference. Comparing whole sets catches a key that is
        // missing from a later file as well as one that only the later file has.
        if (i == 0) firstKeys = keys;
        EXPECT_EQ(keys, firstKeys);

        // Needed besides the comparison above, because a key absent from every file would leave
        // all the sets equal.
        ExpectKeysOf<UnitType>(table, root);
        ExpectKeysOf<UnitMoveType>(table, root);
        ExpectKeysOf<Interaction>(table, root);
        ExpectKeysOf<Messaging>(table, root);
        ExpectKeysOf<Nutrient>(table, root);
        ExpectKeysOf<Reproduction>(table, root);
    }
}

// Texts the code draws with an English fallback. A language file that lacks one still
// shows the English words, so the player reading another language meets them mid-screen.
TEST_F(LanguageTest, EveryTextDrawnWithAFallbackIsInEachPackagedFile) {
    // This list is kept by hand. A new text drawn with a fallback has to be added here, or its
    // absence from a language file goes unnoticed.
    static constexpr const char* kKeys[] = {
        "simulation_resuming",
        "simulation_resume_differs",
        "simulation_rewind",
        "library_saved_run",
        "library_saved_run_bad",
        "library_resume",
        "simulation_share_run",
        "simulation_run_shared",
        "simulation_run_shared_file_only",
        "simulation_run_share_failed",
        "library_shared_run",
        "library_import_run_failed",
        "library_replay",
        "ui_cancel",
        "library_index_unwritable",
        "library_index_rebuilt",
        "library_unindexed_one",
        "library_unindexed_many",
        "library_restore_failed",
        "library_imported",
        "library_import_failed",
        "library_import_changed",
        "library_import_changed_name",
        "library_import_changed_attack",
        "library_import_changed_reproduction",
        "library_import_changed_model",
        "library_import_changed_colour",
        "library_select_limit",
        "designer_share_failed",
        "info_kept",
        "info_keep_failed",
        "info_lineage",
        "lineage_title",
        "lineage_subject",
        "lineage_shown",
        "lineage_hint",
        "lineage_generation",
        "lineage_placed",
        "lineage_unchanged",
        "lineage_folded",
        "lineage_folded_one",
        "simulation_tree",
        "lineage_tree_title",
        "lineage_tree_hint",
        "lineage_tree_living",
        "lineage_tree_empty",
        "lineage_tree_more",
        "lineage_tree_more_one",
        "lineage_none",
        "simulation_hint_start",
        "simulation_hint_no_designs",
        "simulation_hint_no_room",
    };
    for (int i = 0; i < EnumCount<LanguageType>(); ++i) {
        const std::string root = EnumName(static_cast<LanguageType>(i));
        SCOPED_TRACE(root);
        LanguageFile::Table table;
        // The number of skipped lines is ignored because the test above already requires it to be
        // zero for these files.
        LanguageFile::Parse(
            engine::TextFile::ReadAllText((PackagedLanguages() / (root + ".txt")).string()), root,
            table);
        for (const char* key : kKeys) {
            auto found = table.find(key);
            if (found == table.end()) {
                ADD_FAILURE() << root << " lacks " << key;
                // There is no entry to look into, so the check below must be passed over.
                // ADD_FAILURE does not stop the test, and one run lists every absent key in every
                // language.
                continue;
            }
            // A key that is present with no text would pass the search above, yet leave the player
            // without words.
            EXPECT_FALSE(found->second.empty()) << key;
        }
    }
}

}  // namespace
}  // namespace petri
