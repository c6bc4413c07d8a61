// The player's unit files are still there but the library index is gone (deleted, or a
// folder in its place): the start makes an empty index, tells the player how many designs
// it found without an entry, and brings them back as cards when the player says so.

#include "LibrarySceneFixture.h"
#include "engine/ui/Text.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

class MissingIndex : public LibrarySceneTest {
protected:
    /// A player's library of three designs, then the index taken away by `loseIndex`.
    void PlayersLibraryWithoutIndex(void (*loseIndex)(const std::filesystem::path&)) {
        engine::Preferences::SetInt(DataCenter::versionKey, 7);
        UnitProperty design = LibraryStart::LoadDefaultDesigns().at(1);
        // Written out of order, so the restore's order is the ids' and not the disk's.
        for (const char* id : {"20240102030405003", "20240102030405001", "20240102030405002"}) {
            design.id = id;
            design.name = std::string("mine ") + id;
            UnitDataManager::CreateUnitData(Path(std::string("unit_") + id + ".json"), design);
        }
        loseIndex(dataDir / "MicroDataFile.xml");
    }
    std::string NoticeShown() {
        engine::GameObject* notice = Find("Notice");
        if (!notice || !notice->IsActiveInHierarchy()) return {};
        return notice->GetComponent<engine::Text>()->GetText();
    }
};

void Delete(const std::filesystem::path& p) { std::filesystem::remove(p); }

TEST_F(MissingIndex, TheStartTellsHowManyDesignsLostTheirEntryAndRestoresThemInOrder) {
    {
        PlayersLibraryWithoutIndex(Delete);
        Load();
        EXPECT_TRUE(XmlService::ExistsFile(lm().XmlConfigPath));
        EXPECT_TRUE(XmlService::ReadNodeName(lm().XmlConfigPath).empty());
        EXPECT_TRUE(CardIds().empty());
        EXPECT_EQ(NoticeShown(), "3 designs were found without an index entry.");
        ASSERT_TRUE(Tap("BTN_Restore"));
        const std::vector<std::string> order{"20240102030405001", "20240102030405002",
                                             "20240102030405003"};
        EXPECT_EQ(CardIds(), order);
        EXPECT_EQ(XmlService::ReadNodeName(lm().XmlConfigPath),
                  (std::vector<std::string>{"unit_" + order[0], "unit_" + order[1], "unit_" + order[2]}));
        EXPECT_EQ(NoticeShown(), "");
        EXPECT_FALSE(Find("BTN_Restore")->IsActiveSelf());
        // Once listed again, the next start has nothing to tell.
        ASSERT_TRUE(engine.LoadSceneNow("Library"));
        Step(2);
        EXPECT_EQ(CardIds(), order);
        EXPECT_EQ(NoticeShown(), "");
        EXPECT_FALSE(Find("BTN_Restore")->IsActiveSelf());
    }
}

TEST_F(MissingIndex, AFolderInTheIndexsPlaceIsToldAndTheDesignsAreOfferedOnceItIsGone) {
    PlayersLibraryWithoutIndex([](const std::filesystem::path& p) {
        std::filesystem::remove(p);
        std::filesystem::create_directories(p / "inside");
    });
    Load();
    // No index can be written there: the player hears that saving will fail, and no
    // restore is offered that could not be kept.
    EXPECT_EQ(NoticeShown(), LanguageManager::GetTextByKey("library_index_unwritable"));
    EXPECT_FALSE(Find("BTN_Restore")->IsActiveSelf());
    std::filesystem::remove_all(dataDir / "MicroDataFile.xml");
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    EXPECT_EQ(NoticeShown(), "3 designs were found without an index entry.");
    ASSERT_TRUE(Tap("BTN_Restore"));
    EXPECT_EQ(CardIds().size(), 3u);
}

TEST_F(MissingIndex, AnIndexThatIsThereOffersNothingForFilesItDoesNotList) {
    // Files the index left out on purpose (a deleted default's file put back by hand) are
    // no reason to ask: only a missing index is.
    Load();
    UnitProperty design = Item("1002")->currentUP;
    design.id = "424242";
    UnitDataManager::CreateUnitData(Path("unit_424242.json"), design);
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    EXPECT_EQ(NoticeShown(), "");
    EXPECT_FALSE(Find("BTN_Restore")->IsActiveSelf());
}

}  // namespace
}  // namespace petri::testing
