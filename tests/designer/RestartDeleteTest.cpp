// Deleting a default design after several starts: until the player's first change each
// start registers the defaults again, so the index lists such a design once per start.
// One Delete + Confirm must still take it away for good, and a real failure is still told.

#include "DesignerFixture.h"

namespace petri::testing {
namespace {

class RestartDelete : public DesignerTest {
protected:
    /// Starts the library `starts` times on a fresh folder, as a player who has changed nothing.
    void StartFresh(int starts) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove_all(e.path(), ec);
        engine::Preferences::SetInt(DataCenter::versionKey, 0);
        for (int i = 0; i < starts; ++i) Restart();
    }
    void Restart() {
        ASSERT_TRUE(engine.LoadSceneNow("Library"));
        Step(2);
        parts.creatingPanel = lm().CreatingPanel;
    }
    int Entries(const std::string& name) {
        int n = 0;
        for (const std::string& e : XmlService::ReadNodeName(indexPath)) n += e == name;
        return n;
    }
    void OpenCard(const std::string& id) {
        LibraryItem* item = lm().FindItem(id);
        ASSERT_NE(item, nullptr) << "no card for " << id;
        TapShown(item->BTN_Detail->GetGameObject());
        StepSeconds(0.3f);
        ASSERT_EQ(panel().unitProperty.id, std::optional<std::string>(id));
    }
    void DeleteOpened() {
        Tap(panel().BTN_Delete);
        Tap(panel().BTN_Delete_Confirm);
        StepSeconds(0.3f);
    }
    bool MessageShown() {
        return panel().Text_Message && panel().Text_Message->GetGameObject().IsActiveInHierarchy();
    }
    static long Count(const std::vector<std::string>& ids, const std::string& id) {
        return std::count(ids.begin(), ids.end(), id);
    }
};

TEST_F(RestartDelete, OneConfirmDeletesADefaultHoweverManyStartsCameBefore) {
    for (int starts : {1, 2, 3, 5}) {
        SCOPED_TRACE(starts);
        StartFresh(starts);
        ASSERT_EQ(Entries("unit_1003"), starts);
        OpenCard("1003");
        DeleteOpened();
        EXPECT_FALSE(MessageShown());
        EXPECT_FALSE(std::filesystem::exists(UnitFile("1003")));
        EXPECT_EQ(Count(CardIds(), "1003"), 0);
        EXPECT_EQ(CardIds().size(), 7u);
        // The entries left behind name no file: the next start shows nothing of it.
        Restart();
        EXPECT_FALSE(std::filesystem::exists(UnitFile("1003")));
        EXPECT_EQ(Count(CardIds(), "1003"), 0);
        EXPECT_EQ(CardIds().size(), 7u);
    }
}

TEST_F(RestartDelete, AFileThatCannotBeRemovedIsStillTold) {
    StartFresh(3);
    OpenCard("1002");
    // Something the game cannot unlink now stands where the file was.
    std::filesystem::remove(UnitFile("1002"));
    std::filesystem::create_directories(std::filesystem::path(UnitFile("1002")) / "held");
    DeleteOpened();
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(std::filesystem::exists(UnitFile("1002")));
    EXPECT_EQ(Count(CardIds(), "1002"), 1);
    EXPECT_EQ(Entries("unit_1002"), 3);
}

}  // namespace
}  // namespace petri::testing
