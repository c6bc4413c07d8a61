#include "engine/core/Preferences.h"


#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/AppFolders.h"
#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"

namespace petri::engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kFileName = "Preferences.json";

struct PrefsState {
    Json values = Json::object();
    std::optional<std::string> loadedFrom;  // the file the in-memory copy came from
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

// Reads the file into memory the first time, or again when the data folder changed.
Json& Values() {
    PrefsState& s = State();
    std::string path = Preferences::FilePath();
    if (s.loadedFrom && *s.loadedFrom == path) return s.values;
    s.loadedFrom = path;
    s.values = Json::object();
    std::ifstream in(path, std::ios::binary);
    if (!in) return s.values;  // no file yet: a first run
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json parsed = Json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Debug("Preferences: " + path + " is unreadable; starting with empty preferences");
        return s.values;
    }
    s.values = std::move(parsed);
    return s.values;
}

// Writes the whole store through a temporary file and a rename, so a reader sees either
// the old or the new store; a failure is logged and the old file stays.
void Save() {
    std::string path = Preferences::FilePath();
    std::string text = Values().dump(-1, ' ', false, Json::error_handler_t::replace);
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
