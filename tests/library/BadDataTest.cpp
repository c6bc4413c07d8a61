// Bad data never costs the player their designs: unreadable unit files and default
// designs are skipped by name, an unreadable index is kept aside and rebuilt from the
// unit files, an index that cannot be made is told to the player, a model index out of range shows the first model, and a language that
// cannot be loaded keeps the texts the player has.

#include <fstream>

#include "LibrarySceneFixture.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Text.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "localisation/LanguageManager.h"
#include "organism/UnitItem.h"

namespace petri::testing {
namespace {

namespace fs = std::filesystem;

class BadData : public LibrarySceneTest {
protected:
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dataDir / name, std::ios::binary) << bytes;
    }
    // Starts the library once so the default designs are on disk, then counts the player's
    // first change so they are not seeded again.
    void SeedAndSettle() {
        Load();
        engine::Preferences::SetInt(DataCenter::versionKey, 1);
    }
    void Reload() {
        ASSERT_TRUE(engine.LoadSceneNow("Library"));
        Step(2);
    }
    std::vector<std::string> KeptIndexes() const {
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("MicroDataFile.xml.unreadable-", 0) == 0)
                kept.push_back(e.path().string());
        return kept;
    }
};

TEST_F(BadData, AnUnreadableUnitFileIsSkippedByNameAndTheOthersStillShow) {
    SeedAndSettle();
    Write("unit_1003.json", "{\"id\":\"1003\",\"name\":");
    Write("unit_1005.json", "\xEF\xBB\xBF{\"name\":\"no id\"}");
    Reload();
    EXPECT_TRUE(engine::Log::Contains("unit_1003.json"));
    EXPECT_TRUE(engine::Log::Contains("unit_1005.json"));
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"1001", "1002", "1004", "1006", "1007", "1008"}));
}

TEST_F(BadData, AnUnreadableIndexIsKeptAsideAndRebuiltFromTheUnitFiles) {
    SeedAndSettle();
    UnitProperty mine = Item("1001")->currentUP;
    mine.id = "12";
    mine.name = "mine";
    UnitDataManager::CreateUnitData(Path("unit_12.json"), mine);
    const std::string garbage = "<Config><unit_1001>1001</unit_1001><unit_";
    Write("MicroDataFile.xml", garbage);
    Reload();
    const auto kept = KeptIndexes();
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    // Every design in the folder is back, numeric ids in order, none lost.
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"12", "1001", "1002", "1003", "1004", "1005",
                                                   "1006", "1007", "1008"}));
    ASSERT_TRUE(lm().noticeText);
    EXPECT_TRUE(lm().noticeText->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(lm().noticeText->GetText(), LanguageManager::GetTextByKey("library_index_rebuilt"));
    // The rebuilt index is a good one: the next start needs no rescue.
    Reload();
    EXPECT_EQ(KeptIndexes().size(), 1u);
    EXPECT_FALSE(lm().noticeText->GetGameObject().IsActiveInHierarchy());
}

TEST_F(BadData, AnIndexThatCannotBeCreatedIsToldAndTheGameGoesOn) {
    // Something that is not a file where the index belongs stands for a folder the game
    // may not write to (a test run as root can write anywhere).
    fs::create_directories(dataDir / "MicroDataFile.xml" / "inside");
    Load();
    EXPECT_TRUE(engine::Log::Contains("library index not created"));
    ASSERT_TRUE(lm().noticeText);
    EXPECT_TRUE(lm().noticeText->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(lm().noticeText->GetText(), LanguageManager::GetTextByKey("library_index_unwritable"));
    // What was in its place is left alone.
    EXPECT_TRUE(fs::is_directory(dataDir / "MicroDataFile.xml" / "inside"));
    Step(30);
}

TEST_F(BadData, AModelIndexOutsideTheCarouselShowsItsFirstModel) {
    SeedAndSettle();
    UnitProperty up = UnitDataManager::LoadUnitData(Path("unit_1002.json"));
    up.modelIndex = 99;
    UnitDataManager::CreateUnitData(Path("unit_1002.json"), up);
    Reload();
    LibraryItem* item = Item("1002");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->itemModel);
    const auto& carousel = lm().unitTypeModeStructListDic.at(up.type).unitModelList;
    ASSERT_FALSE(carousel.empty());
    EXPECT_EQ(item->itemModel->GetName(), carousel.front()->GetName());
}

TEST_F(BadData, ABrokenDefaultDesignIsSkippedAndTheRestAreSeeded) {
    // A copy of the packaged assets with one default design damaged.
    const fs::path assets = dataDir / "assets";
    fs::copy(engine::AppFolders::InstallDataFolder(), assets, fs::copy_options::recursive);
    std::ofstream(assets / "Resources" / "DefaultUnitData" / "unit_1004.json", std::ios::binary)
        << "{\"id\":";
    engine::AppFolders::SetInstallDataFolder(assets.string());
    Load();
    EXPECT_TRUE(engine::Log::Contains("unit_1004"));
    EXPECT_EQ(CardIds().size(), 7u);
    EXPECT_EQ(Item("1004"), nullptr);
}

TEST_F(BadData, ALanguageThatCannotBeLoadedKeepsThePlayersTexts) {
    const fs::path assets = dataDir / "assets";
    fs::copy(engine::AppFolders::InstallDataFolder(), assets, fs::copy_options::recursive);
    fs::remove(assets / "Resources" / "LanguagesData" / "Korean.txt");
    engine::AppFolders::SetInstallDataFolder(assets.string());
    engine::Preferences::SetString("LanguageType", "English");
    Load();
    engine::Text* title = Find("Title")->GetComponent<engine::Text>();
    const std::string english = title->GetText();
    ASSERT_TRUE(Tap("BTN_Setting"));
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("BTN_Korean"));
    ASSERT_TRUE(Tap("BTN_Close"));
    EXPECT_EQ(title->GetText(), english);
    EXPECT_TRUE(LanguageManager::CheckLanguageKey("library_title"));
}

}  // namespace
}  // namespace petri::testing
