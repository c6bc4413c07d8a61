/*
 * Replaces a language the platform cannot draw with English, once at the start and then after any
 * frame that changed the language. Both paths go through the same fallback function and share
 * DataCenter::mLanguage as the current choice.
 */
#include "app/LanguageFallback.h"

#include <cstdio>

#include <memory>
#include <utility>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "localisation/LanguageManager.h"
#include "scenes/SharedStateSetup.h"

namespace petri {

bool FallBackToEnglishWithoutFont(const std::function<bool(const std::string& fontId)>& canDraw) {
    LanguageManager::LoadCurrentLanguage();
    const LanguageType chosen = DataCenter::mLanguage;
    // English is accepted without asking canDraw, and an empty canDraw turns the fallback off.
    if (chosen == LanguageType::English || !canDraw || canDraw(LanguageFontId(chosen)))
        return false;
    const std::string name = LanguageManager::GetLanguageRoot(chosen);
    const std::string notice =
        "no font for " + name + " texts is installed (Debian package fonts-noto-cjk); the game "
        "shows its English texts. Choose " + name + " again under Settings once the font is "
        "installed";
    std::fprintf(stderr, "petri: %s\n", notice.c_str());
    engine::Log::Debug("Language: " + notice);
    LanguageManager::ChangeLanguage(LanguageType::English, false);
    return true;
}

namespace {

// Looks at the chosen language after every frame; a change to one the platform cannot
// draw falls back before the labels are redrawn in it.
class LanguageFontWatch : public engine::EngineSystem {
public:
    explicit LanguageFontWatch(std::function<bool(const std::string&)> canDraw)
        : canDraw(std::move(canDraw)), seen(DataCenter::mLanguage) {}
    void LateFrame(float) override {
        if (DataCenter::mLanguage == seen) return;
        FallBackToEnglishWithoutFont(canDraw);
        // Read again after the fallback, which may have changed it: from English to an undrawable
        // Korean, seen ends as English, so the next frame does nothing and choosing Korean again
        // is caught again.
        seen = DataCenter::mLanguage;
    }

private:
    std::function<bool(const std::string&)> canDraw;
    LanguageType seen;
};

}  // namespace

void WatchLanguageFonts(engine::Engine& engine,
                        std::function<bool(const std::string& fontId)> canDraw) {
    // Runs before the watch is built, so that seen starts from the settled language, and before
    // canDraw is moved away.
    FallBackToEnglishWithoutFont(canDraw);
    engine.AddSystem(std::make_unique<LanguageFontWatch>(std::move(canDraw)));
}

}  // namespace petri
