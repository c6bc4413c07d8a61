// The library's Import button: a pasted share code becomes one new design, stored and
// indexed as a created design is, with its card in the grid; a bad code changes nothing
// and says what is wrong.

#include <filesystem>
#include <string>
#include <vector>

#include "LibrarySceneFixture.h"
#include "designer/DesignClock.h"
#include "designer/UnitCreatingPanel.h"
#include "engine/core/Clipboard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"

namespace petri::testing {
namespace {

class ShareImport : public LibrarySceneTest {
protected:
    void SetUp() override {
        engine::Clipboard::Reset();
        LibrarySceneTest::SetUp();
    }
    void TearDown() override {
        engine::Clipboard::Reset();
        DesignClock::Set({});
        LibrarySceneTest::TearDown();
    }

    std::vector<std::string> UnitFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("unit_", 0) == 0) names.push_back(name);
        }
        return names;
    }
    std::vector<std::string> IndexEntries() const {
        return XmlService::ReadNodeName(UnitDataManager::IndexPath(dataDir.string()));
    }
    int Version() const { return engine::Preferences::GetInt(DataCenter::versionKey, 0); }

    /// What a player does: Import, a tap into the field, the code typed, Import again.
    void PasteAndImport(const std::string& code) {
        ASSERT_TRUE(Tap("BTN_Import"));
        ASSERT_TRUE(Tap("Input_Code"));
        Step(input->Type(code) + 1);
        ASSERT_TRUE(Tap("BTN_ImportConfirm"));
        Step(2);
    }

    std::string Message() {
        engine::GameObject* go = Find("Text_ImportMessage");
        if (!go || !go->IsActiveInHierarchy()) return {};
        return go->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(ShareImport, AValidCodeBecomesOneNewDesignWithItsCard) {
    Load();
    const UnitProperty original = Item("1003")->currentUP;
    const std::string code = *ShareCode::Encode(original).value;
    const auto filesBefore = UnitFiles();
    const auto entriesBefore = IndexEntries();
    const auto cardsBefore = CardIds();
    const int versionBefore = Version();
    DesignClock::Set([] { return ClockReading{2026, 12, 23, 16, 5, 7, 42}; });

    PasteAndImport(code);

    const std::string id = "20261223165742";
    EXPECT_EQ(UnitFiles().size(), filesBefore.size() + 1);
    ASSERT_EQ(IndexEntries().size(), entriesBefore.size() + 1);
    EXPECT_EQ(IndexEntries().back(), "unit_" + id);
    EXPECT_EQ(Version(), versionBefore + 1);
    EXPECT_EQ(DataCenter::localVersion, versionBefore + 1);
    const auto cards = CardIds();
    ASSERT_EQ(cards.size(), cardsBefore.size() + 1);
    EXPECT_EQ(cards.back(), id);
    // The stored copy is the shared design under its new id, as the designer would store it.
    UnitProperty expected = ShareCode::Shared(original);
    lm().CreatingPanel->GetComponent<UnitCreatingPanel>()->Rules().Conform(expected);
    expected.id = id;
    EXPECT_EQ(UnitDataManager::LoadUnitData(Path("unit_" + id + ".json")), expected);
    engine::GameObject* panel = Find("ImportPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsActiveSelf());
}

TEST_F(ShareImport, ACodeImportedTwiceGivesTwoDesignsAndATakenIdGivesWay) {
    Load();
    const std::string code = *ShareCode::Encode(Item("1001")->currentUP).value;
    // Each id takes seven clock readings. Both imports first read the same moment; the
    // second finds that id taken and moves on to the next moment, as a created design does.
    int reading = 0;
    DesignClock::Set([&reading] {
        return reading++ < 14 ? ClockReading{2026, 3, 7, 9, 5, 3, 42} : ClockReading{2026, 3, 7, 9, 5, 3, 43};
    });
    const auto filesBefore = UnitFiles().size();
    const int versionBefore = Version();
    PasteAndImport(code);
    PasteAndImport(code);
    const auto cards = CardIds();
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards[cards.size() - 2], "20263795342");
    EXPECT_EQ(cards.back(), "20263795343");
    EXPECT_EQ(UnitFiles().size(), filesBefore + 2);
    EXPECT_EQ(Version(), versionBefore + 2);
}

TEST_F(ShareImport, ACodeBrokenOverLinesIsPastedAndImportedAsOne) {
    Load();
    const std::string code = *ShareCode::Encode(Item("1002")->currentUP).value;
    ASSERT_GT(code.size(), 90u);
    // A mail program wrapped it; Ctrl+V gives the one-line field its lines as one.
    engine::Clipboard::SetText(code.substr(0, 40) + "\r\n" + code.substr(40, 45) + "\n" +
                               code.substr(85));
    const auto cards = CardIds();
    PasteAndImport(engine::Clipboard::PastedLine());
    EXPECT_EQ(Message(), "") << "no refusal";
    EXPECT_EQ(CardIds().size(), cards.size() + 1);
}

std::string FieldText(engine::GameObject* field) {
    return field ? field->GetComponent<engine::InputField>()->GetText() : "<no field>";
}

TEST_F(ShareImport, PasteFillsTheFieldFromTheClipboardAndTheCodeImports) {
    Load();
    const std::string code = *ShareCode::Encode(Item("1004")->currentUP).value;
    // What another program copied, wrapped over two lines; a stale text waits in the field.
    engine::Clipboard::SetText(code.substr(0, 30) + "\n" + code.substr(30));
    const auto cards = CardIds();
    ASSERT_TRUE(Tap("BTN_Import"));
    ASSERT_TRUE(Tap("Input_Code"));
    Step(input->Type("stale") + 1);
    ASSERT_TRUE(Tap("BTN_ImportPaste"));
    EXPECT_EQ(FieldText(Find("Input_Code")), code.substr(0, 30) + " " + code.substr(30));
    EXPECT_EQ(Message(), "");
    ASSERT_TRUE(Tap("BTN_ImportConfirm"));
    Step(2);
    EXPECT_EQ(Message(), "") << "no refusal";
    EXPECT_EQ(CardIds().size(), cards.size() + 1);
    EXPECT_FALSE(Find("ImportPanel")->IsActiveSelf());
}

TEST_F(ShareImport, PasteWithNothingOnTheClipboardSaysSoAndKeepsTheField) {
    Load();
    const auto cards = CardIds();
    ASSERT_TRUE(Tap("BTN_Import"));
    ASSERT_TRUE(Tap("Input_Code"));
    Step(input->Type("petri1-half") + 1);
    const std::string typed = FieldText(Find("Input_Code"));
    ASSERT_TRUE(Tap("BTN_ImportPaste"));
    EXPECT_NE(Message().find("clipboard"), std::string::npos) << Message();
    EXPECT_EQ(FieldText(Find("Input_Code")), typed);
    EXPECT_EQ(CardIds(), cards);
    EXPECT_TRUE(Find("ImportPanel")->IsActiveSelf());
}

// A clipboard whose reads are refused, as a browser's is without the player's leave.
std::string NothingReadable() { return {}; }
engine::ClipboardCopy KeepNothing(const std::string&) { return engine::ClipboardCopy::Refused; }
bool ReadsRefused() { return true; }

TEST_F(ShareImport, PasteFromARefusedClipboardSaysSoAndLeavesTheFieldReadyForAPasteByHand) {
    Load();
    engine::Clipboard::SetBackend(&KeepNothing, &NothingReadable, &ReadsRefused);
    const auto cards = CardIds();
    ASSERT_TRUE(Tap("BTN_Import"));
    ASSERT_TRUE(Tap("BTN_ImportPaste"));
    EXPECT_NE(Message().find("did not let the game read the clipboard"), std::string::npos) << Message();
    EXPECT_EQ(Message().find("holds no text"), std::string::npos) << "a refusal told as an empty clipboard";
    auto* field = Find("Input_Code")->GetComponent<engine::InputField>();
    EXPECT_TRUE(field->IsFocused());
    // The player pastes by hand (the keyboard's paste types the text) and imports.
    const std::string code = *ShareCode::Encode(Item("1004")->currentUP).value;
    Step(input->Type(code) + 1);
    EXPECT_EQ(FieldText(Find("Input_Code")), code);
    ASSERT_TRUE(Tap("BTN_ImportConfirm"));
    Step(2);
    EXPECT_EQ(CardIds().size(), cards.size() + 1);
}

TEST_F(ShareImport, ABadCodeShowsWhatIsWrongAndChangesNothing) {
    Load();
    const std::string good = *ShareCode::Encode(Item("1002")->currentUP).value;
    std::string damaged = good;
    damaged[15] = damaged[15] == 'x' ? 'y' : 'x';
    struct Case {
        std::string code;
        const char* message;
    };
    const Case cases[] = {
        {"hello", "does not start with PETRI1-"},
        {"PETRI9-" + good.substr(7), "version 9"},
        {damaged, "checksum"},
        {good.substr(0, good.size() - 8), "too short"},
    };
    const auto files = UnitFiles();
    const auto entries = IndexEntries();
    const auto cards = CardIds();
    const int version = Version();
    for (const Case& c : cases) {
        PasteAndImport(c.code);
        const std::string shown = Message();
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.code << ": " << shown;
        EXPECT_EQ(UnitFiles(), files) << c.code;
        EXPECT_EQ(IndexEntries(), entries) << c.code;
        EXPECT_EQ(CardIds(), cards) << c.code;
        EXPECT_EQ(Version(), version) << c.code;
        // The panel stays open with the code, so the player can mend it; Close shuts it.
        ASSERT_TRUE(Tap("BTN_ImportClose"));
        EXPECT_FALSE(Find("ImportPanel")->IsActiveSelf());
    }
}

}  // namespace
}  // namespace petri::testing
