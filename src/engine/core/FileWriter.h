#pragma once
// Writing files whole: replacements that a crash can never leave half done, and appends.

#include <chrono>
#include <string>
#include <string_view>

namespace petri::engine {

class FileWriter {
public:
    /// Replaces the file at `path` with exactly `bytes`: writes a temporary file beside it,
    /// flushes it to disk and renames it over the old one, so a reader sees either the old
    /// or the new contents. Throws std::system_error on any failure; the old file is then
    /// left as it was and the temporary removed.
    static void WriteAtomic(const std::string& path, std::string_view bytes);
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
