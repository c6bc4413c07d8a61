// Every design the designer can store can be shared: a new design's random draws, sizes
// and speeds typed down to 0 (and "-0"), and any name the field takes, each through its
// code and back.

#include <bit>
#include <cstdint>

#include "DesignerFixture.h"
#include "library/ShareCode.h"

namespace petri::testing {
namespace {

class ShareEveryDesign : public DesignerTest {
protected:
    /// Taps the field where it is drawn (scrolling the list to it first) and types.
    void TypeInto(engine::InputField& field, const std::string& text) {
        Reveal(field.GetGameObject());
        Tap(CentreOf(field));
        ASSERT_TRUE(field.IsFocused());
        input->Type(text);
        Play();
    }
    /// Creates the design on the panel, opens its card and shares it; the code's design.
    UnitProperty CreateOpenAndShare() {
        Tap(panel().BTN_Create);
        StepSeconds(0.3f);
        const std::vector<std::string> ids = CardIds();
        if (ids.empty()) {
            ADD_FAILURE() << "nothing was created";
            return {};
        }
        LibraryItem* item = lm().FindItem(ids.back());
        TapShown(item->BTN_Detail->GetGameObject());
        StepSeconds(0.3f);
        Tap(panel().BTN_Share);
        const auto decoded = ShareCode::Decode(panel().Input_ShareCode->GetText());
        EXPECT_TRUE(decoded) << decoded.error << " (" << panel().Text_Message->GetText() << ")";
        UnitProperty out = decoded ? *decoded.value : UnitProperty{};
        stored = UnitDataManager::LoadUnitData(UnitFile(ids.back()));
        Tap(panel().BTN_Done);
        StepSeconds(0.3f);
        return out;
    }
    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
    UnitProperty stored;
};

TEST_F(ShareEveryDesign, AThousandRandomNewDesignsEachComeBackFromTheirCode) {
    OpenNew();
    int slowSpeeds = 0;
    for (int i = 0; i < 1000; ++i) {
        panel().InitialCreatingPanel();
        const UnitProperty design = panel().NewDesign();
        slowSpeeds += design.maxSpeed < 1.0f;
        const auto code = ShareCode::Encode(design);
        ASSERT_TRUE(code) << "design " << i << ": " << code.error;
        const auto back = ShareCode::Decode(*code.value);
        ASSERT_TRUE(back) << "design " << i << ": " << back.error;
        ASSERT_EQ(*back.value, ShareCode::Shared(design)) << "design " << i;
    }
    // The draws do reach the speeds below 1 that codes used to refuse.
    EXPECT_GT(slowSpeeds, 20);
}

TEST_F(ShareEveryDesign, TypedExtremesAreStoredAsShownAndShared) {
    struct Case {
        const char* size;
        const char* speed;
        float storedSize;
        float storedSpeed;
        const char* shownSize;
        const char* shownSpeed;
    };
    const Case cases[] = {
        {"-3", "-3", 0.0f, 0.0f, "0.00", "0.00"},
        {"-0", "-0", 0.0f, 0.0f, "0.00", "0.00"},
        {"0", "0.37", 0.0f, 0.37f, "0.00", "0.37"},
        {"99", "99", 1.0f, 10.0f, "1.00", "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.speed);
        OpenNew();
        TypeInto(*panel().Input_Size, std::string(c.size) + "\n");
        TypeInto(*panel().Input_Speed, std::string(c.speed) + "\n");
        EXPECT_EQ(panel().Text_Size->GetText(), c.shownSize);
        EXPECT_EQ(panel().Text_Speed->GetText(), c.shownSpeed);
        const UnitProperty shared = CreateOpenAndShare();
        EXPECT_EQ(Bits(stored.size), Bits(c.storedSize));
        EXPECT_EQ(Bits(stored.maxSpeed), Bits(c.storedSpeed));
        EXPECT_EQ(Bits(shared.size), Bits(c.storedSize));
        EXPECT_EQ(Bits(shared.maxSpeed), Bits(c.storedSpeed));
    }
}

TEST_F(ShareEveryDesign, HostileNamesAreStoredAndComeBackAsTyped) {
    const std::vector<std::string> names = {
        "x\xC2\x85y",                      // a C1 control (next line)
        "\xC2\x9B" "31m",                  // the C1 escape that starts a terminal colour
        "\xE2\x80\xAE" "evil",             // right-to-left override
        "\"},\"id\":\"1\"",                // JSON's specials
        "<config/>&amp;",                  // XML's
        "\xF0\x9F\xA6\xA0\xF0\x9F\xA6\xA0", // letters outside the basic plane
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        OpenNew();
        TypeInto(*panel().Input_Name, name + "\n");
        const std::string typed = panel().Input_Name->GetText();
        ASSERT_FALSE(typed.empty());
        const UnitProperty shared = CreateOpenAndShare();
        EXPECT_EQ(stored.name, std::optional<std::string>(typed));
        EXPECT_EQ(shared.name, std::optional<std::string>(typed));
    }
}

}  // namespace
}  // namespace petri::testing
