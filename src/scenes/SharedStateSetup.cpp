#include "scenes/SharedStateSetup.h"

#include "localisation/LanguageManager.h"
#include "organism/BodyModels.h"

namespace petri {

namespace {

// A tint for warnings, apart from every signal colour and the virus tint.
constexpr engine::Color kWarningColor{0.9f, 0.2f, 0.2f, 1.0f};

// One face per interface language, so each script is drawn by a font made for it.
const std::vector<LanguageFontStruct> kLanguageFonts = {
    {LanguageType::ChineseSimplified, "NotoSansCJK-SC"},
    {LanguageType::ChineseTraditional, "NotoSansCJK-TC"},
    {LanguageType::Korean, "NotoSansCJK-KR"},
    {LanguageType::Japanese, "NotoSansCJK-JP"},
    {LanguageType::English, "NotoSans"},
};

}  // namespace

std::string LanguageFontId(LanguageType language) {
    for (const LanguageFontStruct& f : kLanguageFonts)
        if (f.language == language) return f.font;
    return kLanguageFonts.back().font;
}

SharedTables LibrarySharedTables(engine::Engine& engine) {
    SharedTables t;
    t.virusColor = BodyModels::kVirusColor;
    t.warningColor = kWarningColor;
    t.signalColors = BodyModels::SignalColors();
    t.fonts = kLanguageFonts;
    t.models = BodyModels::Register(engine);
    return t;
}

void SetUpSharedState(engine::Engine& engine) {
    LibraryStart::DecideDeviceType();
    LibraryStart::FillSharedState(LibrarySharedTables(engine));
    LanguageManager::LoadCurrentLanguage();
    LanguageManager::LoadLanguages();
}

}  // namespace petri
