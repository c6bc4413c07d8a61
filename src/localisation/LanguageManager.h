#pragma once
// The interface language: deciding it, loading its table and redrawing labels in it.
//
// Keeps no state of its own. The chosen language, the loaded table and the fonts live in
// DataCenter, so they survive scene changes; the library scene decides and loads at its
// start, and the settings panel and the simulation's language buttons change them.
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace petri {

class LanguageManager {
public:
    /// Preference under which the chosen language's root is stored.
    static constexpr const char* PreferenceKey = "LanguageType";

    /// Decides DataCenter::mLanguage: the stored preference when it names one of the five
    /// roots exactly ("user lg"), else the device's system language when it is one of them,
    /// else English ("system lg"). Stores the decision in the preference and rebuilds
    /// DataCenter::SystemLanguage.
    static void LoadCurrentLanguage();

    /// Sets DataCenter::mLanguage from a root name; anything but the four non-English
    /// roots (compared exactly) gives English.
    static void GetLanguageType(const std::string& systemLanguage);

    /// The root (file and preference name) of a language; values outside the
    /// enumeration give "English".
    static std::string GetLanguageRoot(LanguageType igL);

    /// Rebuilds DataCenter::language from "LanguagesData/<root of mLanguage>" and sets
    /// currentLanguage. When the file is missing the previous table stays and a debug-log
    /// line says so. Bad lines are skipped (see LanguageFile).
    static void LoadLanguages();

    /// Whether the loaded table has the key.
    static bool CheckLanguageKey(const std::string& keyStr);

    /// The key's text, or "" when the table lacks it.
    static std::string GetTextByKey(const std::string& key);
    /// The key's text, or `fallback` when the table lacks it (no language loaded yet, or
    /// a file without the key): for messages that must say something either way.
    static std::string TextOr(const std::string& key, const std::string& fallback);

    /// Redraws one label from the LGKey on its object: the table's text and the font that
    /// DataCenter::LGFont holds for mLanguage. A label whose key is empty or not in the
    /// table keeps its text and font. A label without an LGKey (or a null label) is
    /// skipped with a debug-log line; a language without a font keeps the label's font.
    static void ChangeLanguageText(engine::Text* text);

    /// ChangeLanguageText for each label, in list order; destroyed labels are skipped.
    static void UpdateLanguageText(const std::vector<engine::Text*>& textList);
    static void UpdateLanguageText(const std::vector<engine::Handle<engine::Text>>& textList);

    /// Stores the root of `language` in the preference and sets mLanguage; with `show`,
    /// also reloads the table and redraws `textList`. This is the protocol the settings
    /// panel and the language buttons follow.
    static void ChangeLanguage(LanguageType language, bool show,
                               const std::vector<engine::Text*>& textList = {});
};

}  // namespace petri
