/*
 * Chooses the interface language, loads its text table and redraws labels from it, with all state
 * held in DataCenter. LoadCurrentLanguage settles the language, LoadLanguages then fills the table
 * for it, and the redraw calls look up each label's key there. Run them in that order, since each
 * step reads what the one before has stored.
 */
#include "localisation/LanguageManager.h"

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageFile.h"

namespace petri {

namespace {

// Works only once SystemLanguage has been filled; with an empty list no name is accepted.
bool IsRoot(const std::string& name) {
    const auto& roots = DataCenter::SystemLanguage;
    return std::find(roots.begin(), roots.end(), name) != roots.end();
}

}  // namespace

void LanguageManager::LoadCurrentLanguage() {
    // Emptied first so that a repeated call does not list the languages twice.
    DataCenter::SystemLanguage.clear();
    for (int i = 0; i < EnumCount<LanguageType>(); ++i) {
        DataCenter::SystemLanguage.push_back(GetLanguageRoot(static_cast<LanguageType>(i)));
    }

    // With no stored preference the name is empty, which is not in the list, so the choice falls
    // to the device language and then to English.
    std::string name = engine::Preferences::GetString(PreferenceKey, "");
    if (IsRoot(name)) {
        engine::Log::Debug("user lg");
        GetLanguageType(name);
    } else {
        engine::Log::Debug("system lg");
        name = engine::Device::SystemLanguage();
        if (IsRoot(name)) {
            GetLanguageType(name);
        } else {
            DataCenter::mLanguage = LanguageType::English;
            name = "English";
        }
    }
    // Saving the outcome means the next start takes the preference branch, even if the device
    // language has changed since.
    engine::Preferences::SetString(PreferenceKey, name);
}

void LanguageManager::GetLanguageType(const std::string& systemLanguage) {
    DataCenter::mLanguage =
        EnumFromName<LanguageType>(systemLanguage).value_or(LanguageType::English);
}

// The name serves both as the stored preference and as the resource file name, so a value outside
// the enumeration leads to the English file.
std::string LanguageManager::GetLanguageRoot(LanguageType igL) {
    return IsDefined(igL) ? EnumName(igL) : std::string("English");
}

void LanguageManager::LoadLanguages() {
    const std::string resource = "LanguagesData/" + GetLanguageRoot(DataCenter::mLanguage);
    std::optional<std::string> bytes = engine::Resources::LoadText(resource);
    if (!bytes) {
        engine::Log::Debug("language file " + resource + " not found; the current texts stay");
        return;
    }
    // Text in another encoding would read as garbage keys; the current texts stay instead.
    std::optional<std::string> text = engine::TextFile::DecodeStrictText(*bytes);
    if (!text) {
        engine::Log::Debug("language file " + resource +
                           " is neither UTF-8 nor marked as UTF-16; the current texts stay");
        return;
    }
    // Reached only once the text is decoded, so after a failed load currentLanguage still names
    // the language of the texts in the table, while mLanguage may already differ.
    DataCenter::currentLanguage = DataCenter::mLanguage;
    // Parse keeps the first text of a key, so entries left from the previous language would win
    // over the new ones.
    DataCenter::language.clear();
    LanguageFile::Parse(*text, resource, DataCenter::language);
}

bool LanguageManager::CheckLanguageKey(const std::string& keyStr) {
    return DataCenter::language.contains(keyStr);
}

std::string LanguageManager::GetTextByKey(const std::string& key) { return TextOr(key, {}); }

std::string LanguageManager::TextOr(const std::string& key, const std::string& fallback) {
    auto it = DataCenter::language.find(key);
    return it == DataCenter::language.end() ? fallback : it->second;
}

void LanguageManager::ChangeLanguageText(engine::Text* text) {
    if (!text) {
        engine::Log::Debug("language: no label to redraw");
        return;
    }
    LGKey* key = text->GetGameObject().GetComponent<LGKey>();
    if (!key) {
        engine::Log::Debug("language: label \"" + text->GetGameObject().GetName() +
                           "\" has no LGKey; left as it is");
        return;
    }
    auto entry = DataCenter::language.find(key->GetLgKey());
    // A label whose key is empty or absent from the table keeps both its text and its font.
    if (key->GetLgKey().empty() || entry == DataCenter::language.end()) return;

    auto font = DataCenter::LGFont.find(DataCenter::mLanguage);
    if (font != DataCenter::LGFont.end()) {
        text->SetFont(font->second);
    } else {
        engine::Log::Debug("language: no font for " + GetLanguageRoot(DataCenter::mLanguage) +
                           "; label \"" + text->GetGameObject().GetName() + "\" keeps its font");
    }
    text->SetText(entry->second);
}

void LanguageManager::UpdateLanguageText(const std::vector<engine::Text*>& textList) {
    for (engine::Text* text : textList) ChangeLanguageText(text);
}

void LanguageManager::UpdateLanguageText(
    const std::vector<engine::Handle<engine::Text>>& textList) {
    for (const auto& handle : textList) {
        // A handle that yields null is passed over silently, whereas a null pointer in the other
        // overload is logged.
        if (engine::Text* text = handle.Get()) ChangeLanguageText(text);
    }
}

void LanguageManager::ChangeLanguage(LanguageType language, bool show,
                                     const std::vector<engine::Text*>& textList) {
    engine::Preferences::SetString(PreferenceKey, GetLanguageRoot(language));
    // Must be set before LoadLanguages, which picks the file by it. When show is false, the choice
    // is stored but the table and labels keep the old language until they are loaded and redrawn.
    DataCenter::mLanguage = language;
    if (show) {
        LoadLanguages();
        UpdateLanguageText(textList);
    }
}

}  // namespace petri
