#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/AppFolders.h"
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

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the whole store to a temporary file beside the real one, flushes it to disk and
// renames it over the old file, so a reader sees either the old or the new store.
void Save() {
    std::string path = Preferences::FilePath();
    std::string temp = path + ".tmp";
    std::string text = Values().dump(-1, ' ', false, Json::error_handler_t::replace);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Debug("Preferences: cannot write " + temp + ": " + std::strerror(errno));
        return;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::Debug("Preferences: cannot write " + temp + ": " + std::strerror(err));
        std::remove(temp.c_str());
        return;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Debug("Preferences: cannot replace " + path + ": " + std::strerror(errno));
        std::remove(temp.c_str());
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
