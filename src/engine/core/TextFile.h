#pragma once
// Whole-file text input and output (the game uses it for unit files, the library
// index, the configuration and log files).
//
// Reading decodes the byte-order mark: UTF-8 with or without one, and UTF-16 (either byte
// order) with one, all come back as UTF-8. Writing never leaves a half-written file: the
// bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target.
#include <string>
#include <string_view>

namespace petri::engine {

class TextFile {
public:
    /// The UTF-8 byte-order mark, EF BB BF.
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

    /// Whether a regular file exists at path. Never throws.
    static bool Exists(const std::string& path);

    /// The raw bytes of the file. Throws std::system_error when it cannot be opened or read.
    static std::string ReadAllBytes(const std::string& path);

    /// The file's text as UTF-8 without a byte-order mark (see DecodeText).
    static std::string ReadAllText(const std::string& path);

    /// Turns file bytes into UTF-8: strips a UTF-8 byte-order mark, converts UTF-16 LE or BE
    /// text that starts with its byte-order mark, and passes anything else through as it
    /// is. Unpaired surrogates and a trailing odd byte become U+FFFD.
    static std::string DecodeText(std::string_view bytes);

    /// Replaces the file with exactly `bytes`, through a temporary file and a rename.
    /// Throws std::system_error on any failure; the old file is then left as it was.
    static void WriteAllBytesAtomic(const std::string& path, std::string_view bytes);

    /// Appends `bytes` at the end of the file, creating it if needed. Throws
    /// std::system_error when the file cannot be opened or written.
    static void AppendBytes(const std::string& path, std::string_view bytes);

    /// Deletes the file; a missing file is not an error. Throws std::system_error when an
    /// existing file cannot be removed.
    static void Delete(const std::string& path);
};

}  // namespace petri::engine
