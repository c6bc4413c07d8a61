#pragma once
// Writing files whole: replacements that a crash can never leave half done, and appends.

#include <chrono>
#include <string>
#include <string_view>

namespace petri::engine {

class FileWriter {
public:
    /// How the name of every temporary file WriteAtomic makes ends: "<file>.XXXXXX.tmp",
    /// with six random characters.
    static constexpr std::string_view TemporarySuffix = ".tmp";

    /// Replaces the file at `path` with exactly `bytes`: writes a temporary file beside it,
    /// flushes it to disk and renames it over the old one, so a reader sees either the old
    /// or the new contents. Throws std::system_error on any failure; the old file is then
    /// left as it was and the temporary removed.
    /// The temporary's name is unique, so writers in two processes never meet there.
    static void WriteAtomic(const std::string& path, std::string_view bytes);
    /// Deletes the temporary files that writers killed half-way left directly in `folder`
    /// (regular files whose names IsSaveTemporary accepts). Call it only while no other
    /// writer uses the folder (see DataFolderLock). Returns how many were removed; never
    /// throws.
    static int RemoveTemporaries(const std::string& folder);
    /// Whether a file name is one a killed save leaves: "<save>.XXXXXX.tmp", or the older
    /// "<save>.tmp", where <save> is a ".json", ".xml" or ".run" file. Any other "*.tmp" (a
    /// player's "notes.tmp") is not the game's to delete.
    static bool IsSaveTemporary(std::string_view name);
    /// Appends `bytes` at the end of the file, creating it if needed, retrying short
    /// writes. Throws std::system_error when the file cannot be opened or written.
    static void Append(const std::string& path, std::string_view bytes);
    /// Renames the file at `path` to `<path>.<reason>-<UTC time as YYYYMMDDTHHMMSSZ>` so it
    /// is kept rather than overwritten, adding -1, -2 ... when that name is taken (an
    /// existing file is never replaced). Returns the new path. Throws std::system_error
    /// when the file cannot be renamed.
    static std::string MoveAside(const std::string& path, std::string_view reason);
    /// MoveAside with the time stamp taken from `when` instead of the clock.
    static std::string MoveAside(const std::string& path, std::string_view reason,
                                 std::chrono::system_clock::time_point when);
};

}  // namespace petri::engine
