#pragma once
// Whole-file text input and output (the game uses it for unit files, the library
// index, the configuration and log files).
//
// Every file the game reads comes through ReadAllBytes, which takes regular files only and
// at most MaxReadBytes of them: a FIFO, a device or a link to one could otherwise hang the
// game or fill its memory.
//
// Reading decodes the byte-order mark: UTF-8 with or without one, and UTF-16 (either byte
// order) with one, all come back as UTF-8. Writing never leaves a half-written file: the
// bytes go to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace petri::engine {

class TextFile {
public:
    /// The UTF-8 byte-order mark, EF BB BF.
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

    /// The largest file ReadAllBytes accepts, in bytes.
    static constexpr std::size_t MaxReadBytes = 8u << 20;

    /// Whether a regular file exists at path. Never throws.
    static bool Exists(const std::string& path);

    /// The raw bytes of the regular file at path (links followed). Throws std::system_error:
    /// ENOENT when there is none, EINVAL when path names something other than a regular
    /// file (a folder, FIFO, socket or device; it is never read), EFBIG when the file holds
    /// more than MaxReadBytes, or the error of the failed open or read. Never blocks on a
    /// FIFO.
    static std::string ReadAllBytes(const std::string& path);

    /// The file's text as UTF-8 without a byte-order mark (see DecodeText).
    static std::string ReadAllText(const std::string& path);

    /// Turns file bytes into UTF-8: strips a UTF-8 byte-order mark, converts UTF-16 LE or BE
    /// text that starts with its byte-order mark, and passes anything else through as it
    /// is. Unpaired surrogates and a trailing odd byte become U+FFFD.
    static std::string DecodeText(std::string_view bytes);

    /// DecodeText for files that must be text: nullopt when `bytes` carry no byte-order
    /// mark and are not valid UTF-8 (a file in some other encoding, or not text at all).
    static std::optional<std::string> DecodeStrictText(std::string_view bytes);

    /// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past
    /// U+10FFFF).
    static bool IsUtf8(std::string_view bytes);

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
