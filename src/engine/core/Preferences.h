#pragma once
// A persistent key-value store (int, float, string) in the private data folder.

#include <string>

namespace petri::engine {

/// Player preferences. Every change is written to disk at once, whole, through a
/// temporary file and a rename, so a crash never leaves a torn file. A missing file is a
/// first run. A file that is not a JSON object (truncated, garbled, nested too deeply, too
/// large) is moved aside as "Preferences.json.unreadable-<UTC time>" and logged before
/// anything is written, and the store starts empty. A file that exists but cannot be
/// opened (no permission, not a regular file) is logged and never overwritten: changes are
/// kept in memory for the session. Keys of different types share one
/// namespace: setting "k" as an int replaces a string "k", and reading a key as another
/// type than it was stored with gives the default. The store follows the private data
/// folder: when that folder changes, the next call reads the file there.
class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    /// Non-finite values are refused (logged) and the old value kept.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Forgets the in-memory copy so the next call reads the file again (a "restart").
    static void Reload();
    /// Path of the backing file (inside AppFolders::PrivateDataFolder()).
    static std::string FilePath();
};

}  // namespace petri::engine
