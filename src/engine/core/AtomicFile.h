#pragma once
// Whole-file writes that a crash can never leave half done.

#include <string>
#include <string_view>

namespace petri::engine {

class AtomicFile {
public:
    /// Replaces the file at `path` with exactly `bytes`: writes a temporary file beside it,
    /// flushes it to disk and renames it over the old one, so a reader sees either the old
    /// or the new contents. Throws std::system_error on any failure; the old file is then
    /// left as it was and the temporary removed.
    static void Write(const std::string& path, std::string_view bytes);
};

}  // namespace petri::engine
