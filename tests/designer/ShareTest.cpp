// The designer's Share button: a stored design's code is shown in a field and put on the
// clipboard, it holds the design as the panel shows it, and sharing stores nothing.

#include "DesignerFixture.h"
#include "engine/core/Clipboard.h"
#include "engine/core/TextFile.h"
#include "library/ShareCode.h"

namespace petri::testing {
namespace {

class DesignerShare : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        engine::Clipboard::Reset();
    }
    void TearDown() override {
        engine::Clipboard::Reset();
        DesignerTest::TearDown();
    }
    bool CodeShown() {
        return panel().Input_ShareCode && panel().Input_ShareCode->GetGameObject().IsActiveInHierarchy();
    }
    std::string CodeText() { return panel().Input_ShareCode->GetText(); }
};

TEST_F(DesignerShare, AStoredDesignsCodeIsShownAndOnTheClipboard) {
    const UnitProperty stored = StoredDesign("20260101");
    OpenStored(stored);
    EXPECT_FALSE(CodeShown());
    const auto files = UnitFiles();
    const std::string fileBefore = engine::TextFile::ReadAllBytes(UnitFile("20260101"));

    Tap(panel().BTN_Share);

    ASSERT_TRUE(CodeShown());
    EXPECT_EQ(CodeText(), engine::Clipboard::GetText());
    const auto decoded = ShareCode::Decode(engine::Clipboard::GetText());
    ASSERT_TRUE(decoded) << decoded.error;
    // The panel writes the signal's colour, as a store of the design would.
    UnitProperty expected = ShareCode::Shared(stored);
    const engine::Color c = DataCenter::unitSignalColor.at(stored.smellType);
    expected.color = Vec3(c.r, c.g, c.b);
    EXPECT_EQ(*decoded.value, expected);
    // Sharing is not storing.
    EXPECT_EQ(UnitFiles(), files);
    EXPECT_EQ(engine::TextFile::ReadAllBytes(UnitFile("20260101")), fileBefore);
    EXPECT_EQ(Version(), 0);
    EXPECT_EQ(panel().unitProperty, stored);
}

TEST_F(DesignerShare, TheCodeHoldsTheChoicesOnThePanel) {
    const UnitProperty stored = StoredDesign("20260102");
    OpenStored(stored);
    Tap(panel().BTN_SmellType);
    ASSERT_NE(panel().smellType, stored.smellType);
    Tap(panel().BTN_Share);
    const auto decoded = ShareCode::Decode(CodeText());
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.value->smellType, panel().smellType);
    EXPECT_EQ(decoded.value->attackPoint, stored.attackPoint);
}

TEST_F(DesignerShare, TypingIntoTheCodeFieldIsUndone) {
    OpenStored(StoredDesign("20260103"));
    Tap(panel().BTN_Share);
    const std::string code = CodeText();
    Tap(CentreOf(*panel().Input_ShareCode));
    ASSERT_TRUE(panel().Input_ShareCode->IsFocused());
    input->Type("xyz\n");
    Play();
    EXPECT_EQ(CodeText(), code);
    EXPECT_EQ(engine::Clipboard::GetText(), code);
}

TEST_F(DesignerShare, ANewDesignHasNoShareRowAndAStoredOneStartsWithoutItsCode) {
    OpenNew();
    EXPECT_FALSE(panel().item_property_share->IsActiveSelf());
    Tap(panel().BTN_Library);
    StepSeconds(0.5f);
    OpenStored(StoredDesign("20260104"));
    EXPECT_TRUE(panel().item_property_share->IsActiveSelf());
    Tap(panel().BTN_Share);
    ASSERT_TRUE(CodeShown());
    // Another stored design opens with its own row fresh, not the last design's code.
    Tap(panel().BTN_Library);
    StepSeconds(0.5f);
    OpenStored(StoredDesign("20260105"));
    EXPECT_FALSE(CodeShown());
}

// A clipboard that answers a copy later, as a browser's does: the case gives the answer.
std::string lateClipboardText;
engine::ClipboardCopy CopyLater(const std::string& text) {
    lateClipboardText = text;
    return engine::ClipboardCopy::Waiting;
}
std::string ReadLate() { return lateClipboardText; }

struct ClipboardAnswer {
    const char* name;
    bool copied;
    const char* hintStart;
};

class DesignerShareAnswered : public DesignerShare,
                              public ::testing::WithParamInterface<ClipboardAnswer> {
protected:
    bool HintShown() {
        return panel().Text_ShareHint && panel().Text_ShareHint->GetGameObject().IsActiveInHierarchy();
    }
};

// The hint says what the clipboard did, once it has said: never "copied" for a refused copy,
// and the code stays in its field either way for the player to copy by hand.
TEST_P(DesignerShareAnswered, TheHintWaitsForTheClipboardAndTellsItsAnswer) {
    const ClipboardAnswer& answer = GetParam();
    engine::Clipboard::SetBackend(&CopyLater, &ReadLate);
    OpenStored(StoredDesign("20260106"));
    Tap(panel().BTN_Share);
    ASSERT_TRUE(CodeShown());
    const std::string code = CodeText();
    EXPECT_EQ(lateClipboardText, code);
    Step(10);
    EXPECT_FALSE(HintShown()) << "the hint spoke before the clipboard answered: "
                              << panel().Text_ShareHint->GetText();

    engine::Clipboard::CopySettled(answer.copied);
    Step(1);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(panel().Text_ShareHint->GetText().rfind(answer.hintStart, 0), 0u)
        << panel().Text_ShareHint->GetText();
    EXPECT_EQ(CodeText(), code);
    EXPECT_TRUE(CodeShown());

    // A second Share asks again: the last answer is not taken for the new copy's.
    Tap(panel().BTN_Share);
    EXPECT_FALSE(HintShown());
}

INSTANTIATE_TEST_SUITE_P(Answers, DesignerShareAnswered,
                         ::testing::Values(ClipboardAnswer{"copied", true, "Copied"},
                                           ClipboardAnswer{"refused", false, "Not copied"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
