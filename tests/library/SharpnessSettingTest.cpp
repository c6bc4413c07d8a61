// The frame's sharpness in the library's settings: offered only where the frame's pixels can
// be chosen, applied at once when tapped, kept with the preferences for the next start, and
// a stored value that names no level read as the standard one.

#include <fstream>
#include <optional>

#include "LibrarySceneFixture.h"
#include "engine/core/Preferences.h"
#include "engine/render/FrameSharpness.h"
#include "engine/render/PixelBudget.h"
#include "engine/ui/Image.h"
#include "library/SharpnessPreference.h"

namespace petri::testing {
namespace {

using engine::Sharpness;

// A phone's screen in CSS pixels at three device pixels each, and the page's usual budget.
constexpr double kCssWidth = 390;
constexpr double kCssHeight = 844;
constexpr double kDeviceRatio = 3;
constexpr std::size_t kStandardPixels = 1'400'000;

double RatioAt(const engine::FrameSharpness& sharpness) {
    return engine::PixelRatioWithin(kCssWidth, kCssHeight, kDeviceRatio, sharpness.FramePixels());
}

class SharpnessSetting : public LibrarySceneTest {
protected:
    /// The page's sharpness, as the page's backend adds it before the library is built.
    engine::FrameSharpness* AddSharpness(Sharpness level, std::optional<std::size_t> fixed = {}) {
        return engine.AddSystem(
            std::make_unique<engine::FrameSharpness>(kStandardPixels, fixed, level));
    }
    void OpenSettings() {
        ASSERT_TRUE(Tap("BTN_Setting"));
        StepSeconds(0.3f);
    }
    engine::Color ColourOf(const std::string& button) {
        return Find(button)->GetComponent<engine::Image>()->GetColor();
    }
};

TEST_F(SharpnessSetting, AScreenDrawnAtItsOwnPixelsOffersNoSharpness) {
    Load();
    OpenSettings();
    ASSERT_TRUE(Find("BTN_English")->IsActiveInHierarchy());
    EXPECT_FALSE(Tap("BTN_SharpnessHigh"));
    EXPECT_FALSE(Tap("BTN_SharpnessLow"));
    EXPECT_FALSE(engine::Preferences::HasKey(SharpnessPreference::kKey));
}

TEST_F(SharpnessSetting, ATappedLevelDrawsAtOnceIsMarkedAndIsKeptForTheNextStart) {
    engine::FrameSharpness* sharpness = AddSharpness(Sharpness::Standard);
    Load();
    OpenSettings();
    const double standard = RatioAt(*sharpness);
    EXPECT_GT(standard, 1.5);
    EXPECT_LT(standard, kDeviceRatio);
    const engine::Color chosen = ColourOf("BTN_SharpnessStandard");
    const engine::Color other = ColourOf("BTN_SharpnessHigh");
    EXPECT_NE(chosen, other);

    ASSERT_TRUE(Tap("BTN_SharpnessHigh"));
    EXPECT_EQ(sharpness->Level(), Sharpness::High);
    EXPECT_DOUBLE_EQ(RatioAt(*sharpness), kDeviceRatio) << "High is the screen's own pixels";
    EXPECT_EQ(ColourOf("BTN_SharpnessHigh"), chosen);
    EXPECT_EQ(ColourOf("BTN_SharpnessStandard"), other);

    ASSERT_TRUE(Tap("BTN_SharpnessLow"));
    EXPECT_DOUBLE_EQ(RatioAt(*sharpness), 1.0) << "Low is one pixel per CSS pixel";
    engine::Preferences::Reload();  // as the next start reads it
    EXPECT_EQ(SharpnessPreference::Load(), Sharpness::Low);
}

TEST_F(SharpnessSetting, ABudgetFromTheAddressWinsForThisRunAndTheChoiceIsStillKept) {
    engine::FrameSharpness* sharpness = AddSharpness(Sharpness::Standard, 700'000);
    Load();
    OpenSettings();
    const double fixed = RatioAt(*sharpness);
    ASSERT_TRUE(Tap("BTN_SharpnessHigh"));
    EXPECT_DOUBLE_EQ(RatioAt(*sharpness), fixed);
    engine::Preferences::Reload();
    EXPECT_EQ(SharpnessPreference::Load(), Sharpness::High);
}

struct StoredCase {
    const char* name;
    const char* file;  // the whole preferences file
    Sharpness expected;
};

class StoredSharpness : public LibrarySceneTest, public ::testing::WithParamInterface<StoredCase> {};

// Whatever the file holds, the page starts, at the standard level unless a level is named.
TEST_P(StoredSharpness, IsReadAsTheLevelItNamesOrElseStandard) {
    {
        std::ofstream out(engine::Preferences::FilePath(), std::ios::binary | std::ios::trunc);
        out << GetParam().file;
    }
    engine::Preferences::Reload();
    EXPECT_EQ(SharpnessPreference::Load(), GetParam().expected);
    // A choice written over a bad value reads back.
    SharpnessPreference::Save(Sharpness::High);
    engine::Preferences::Reload();
    EXPECT_EQ(SharpnessPreference::Load(), Sharpness::High);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredSharpness,
    ::testing::Values(StoredCase{"low", R"({"frame_sharpness":"low"})", Sharpness::Low},
                      StoredCase{"high", R"({"frame_sharpness":"high"})", Sharpness::High},
                      StoredCase{"standard", R"({"frame_sharpness":"standard"})", Sharpness::Standard},
                      StoredCase{"none", R"({"LanguageType":"English"})", Sharpness::Standard},
                      StoredCase{"unknown_name", R"({"frame_sharpness":"ultra"})", Sharpness::Standard},
                      StoredCase{"other_case", R"({"frame_sharpness":"HIGH"})", Sharpness::Standard},
                      StoredCase{"empty_name", R"({"frame_sharpness":""})", Sharpness::Standard},
                      StoredCase{"a_number", R"({"frame_sharpness":2})", Sharpness::Standard},
                      StoredCase{"a_list", R"({"frame_sharpness":["high"]})", Sharpness::Standard},
                      StoredCase{"garbled_file", R"({"frame_sharpness":"hi)", Sharpness::Standard}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace petri::testing
