// The player's language without a font to draw it: English texts, with a notice, and the
// stored choice English so the library starts in it; a language that can be drawn, or
// English itself, is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "app/LanguageFallback.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/services/StandardSystems.h"
#include "localisation/LanguageManager.h"

namespace petri {
namespace {

namespace fs = std::filesystem;

struct FallbackCase {
    const char* name;
    const char* stored;          // the stored choice
    bool drawable;               // the platform can draw the chosen language's font
    bool fallsBack;
    const char* language;        // the stored choice afterwards
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class FallbackFolder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        dir = petri::testing::TestFolder("petri-fallback-");
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::AppFolders::SetPrivateDataFolder(dir.string());
        engine::Preferences::Reload();
    }
    void TearDown() override {
        engine::AppFolders::Reset();
        engine::Preferences::Reload();
        DataCenter::ResetToInitialValues();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

class LanguageFallback : public FallbackFolder,
                         public ::testing::WithParamInterface<FallbackCase> {};
class LanguageChoice : public FallbackFolder {};

TEST_P(LanguageFallback, EnglishTextsOnlyWhereTheChosenLanguageCannotBeDrawn) {
    const FallbackCase& c = GetParam();
    engine::Preferences::SetString(LanguageManager::PreferenceKey, c.stored);
    std::vector<std::string> asked;
    ::testing::internal::CaptureStderr();
    const bool fell = FallBackToEnglishWithoutFont([&](const std::string& fontId) {
        asked.push_back(fontId);
        return c.drawable;
    });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fell, c.fallsBack);
    EXPECT_EQ(engine::Preferences::GetString(LanguageManager::PreferenceKey, ""), c.language);
    EXPECT_EQ(LanguageManager::GetLanguageRoot(DataCenter::mLanguage), c.language);
    if (c.fallsBack) {
        EXPECT_NE(said.find(std::string("no font for ") + c.stored), std::string::npos) << said;
        EXPECT_NE(said.find("fonts-noto-cjk"), std::string::npos) << said;
        EXPECT_TRUE(engine::Log::Contains(std::string("no font for ") + c.stored));
    } else {
        EXPECT_EQ(said, "");
    }
    if (std::string(c.stored) == "English") EXPECT_TRUE(asked.empty()) << "English needs no check";
    else EXPECT_EQ(asked.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LanguageFallback,
    ::testing::Values(
        FallbackCase{"JapaneseWithoutItsFont", "Japanese", false, true, "English"},
        FallbackCase{"KoreanWithoutItsFont", "Korean", false, true, "English"},
        FallbackCase{"ChineseSimplifiedWithoutItsFont", "ChineseSimplified", false, true,
                     "English"},
        FallbackCase{"JapaneseWithItsFont", "Japanese", true, false, "Japanese"},
        FallbackCase{"English", "English", false, false, "English"}),
    [](const auto& info) { return std::string(info.param.name); });

// A language chosen later, in the library's settings: the watch falls back after the frame
// in which the choice was made, before the panel's Close redraws the labels in it; a
// language the platform can draw is kept.
TEST_F(LanguageChoice, ALanguageChosenLaterWithoutItsFontFallsBackAfterThatFrame) {
    engine::StandardEngine engine;
    engine.RegisterScene("S", [](engine::Scene&) {});
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    engine::Preferences::SetString(LanguageManager::PreferenceKey, "English");
    int asked = 0;
    WatchLanguageFonts(engine, [&asked](const std::string& fontId) {
        ++asked;
        return fontId.find("KR") != std::string::npos;  // only Korean's face is installed
    });
    EXPECT_EQ(asked, 0) << "English needs no check";
    engine.Step(1.0f / 60);
    ::testing::internal::CaptureStderr();
    LanguageManager::ChangeLanguage(LanguageType::Japanese, false);
    engine.Step(1.0f / 60);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::English);
    EXPECT_EQ(engine::Preferences::GetString(LanguageManager::PreferenceKey, ""), "English");
    EXPECT_NE(said.find("no font for Japanese"), std::string::npos) << said;
    LanguageManager::ChangeLanguage(LanguageType::Korean, false);
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::Korean);
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace petri
