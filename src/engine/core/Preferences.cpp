#include "engine/core/Preferences.h"


#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/AppFolders.h"
#include "engine/core/FileWriter.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace petri::engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kFileName = "Preferences.json";

struct PrefsState {
    Json values = Json::object();
    std::optional<std::string> loadedFrom;  // the file the in-memory copy came from
    // False when the file exists but could not be opened: saving would replace a file the
    // player may still need, so changes then live in memory for the session only.
    bool mayWrite = true;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// The parsed store, or nullopt when the text is not a JSON object the store can hold.
std::optional<Json> Parse(const std::string& text) {
    // Deep nesting is refused before parsing: saving it again would recurse past the stack.
    if (!JsonText::WithinDepth(text)) return std::nullopt;
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// Reads the file into memory the first time, or again when the data folder changed.
Json& Values() {
    PrefsState& s = State();
    std::string path = Preferences::FilePath();
    if (s.loadedFrom && *s.loadedFrom == path) return s.values;
    s.loadedFrom = path;
    s.values = Json::object();
    s.mayWrite = true;
    std::string text;
    try {
        text = TextFile::ReadAllBytes(path);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) return s.values;  // a first run
        if (e.code() != std::errc::file_too_large) {
            s.mayWrite = false;
            Log::Debug(std::string("Preferences: ") + e.what() +
                       "; preferences are kept for this session only and the file is left alone");
            return s.values;
        }
        text.clear();  // too large to be ours: kept aside below like any unreadable file
    }
    if (std::optional<Json> parsed = Parse(text)) {
        s.values = std::move(*parsed);
        return s.values;
    }
    // Unreadable: keep it under another name before anything is written over it, since it
    // may hold the local data version and the language.
    try {
        std::string kept = FileWriter::MoveAside(path, "unreadable");
        Log::Debug("Preferences: " + path + " is unreadable; kept as " + kept +
                   " and starting with empty preferences");
    } catch (const std::system_error& e) {
        s.mayWrite = false;
        Log::Debug("Preferences: " + path + " is unreadable and cannot be moved aside (" +
                   e.what() + "); preferences are kept for this session only");
    }
    return s.values;
}

// Writes the whole store through a temporary file and a rename, so a reader sees either
// the old or the new store; a failure is logged and the old file stays.
void Save() {
    std::string path = Preferences::FilePath();
    Json& values = Values();
    if (!State().mayWrite) return;
    std::string text = values.dump(-1, ' ', false, Json::error_handler_t::replace);
    try {
        FileWriter::WriteAtomic(path, text);
    } catch (const std::system_error& e) {
        Log::Debug(std::string("Preferences: ") + e.what());
    }
}

}  // namespace

std::string Preferences::FilePath() { return AppFolders::PrivateDataFolder() + "/" + kFileName; }

int Preferences::GetInt(const std::string& key, int defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_float()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Preferences::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Save();
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no text for these; storing one would lose the whole file on reload.
        Log::Debug("Preferences: refused a non-finite float for " + key);
        return;
    }
    Values()[key] = static_cast<double>(value);
    Save();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Save();
}

bool Preferences::HasKey(const std::string& key) { return Values().contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    if (Values().erase(key) > 0) Save();
}

void Preferences::DeleteAll() {
    Values() = Json::object();
    Save();
}

void Preferences::Reload() { State().loadedFrom.reset(); }

}  // namespace petri::engine
