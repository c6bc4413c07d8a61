#pragma once
// Outside text (a design's name, an id or a path from a file) made safe to put in a log or
// report line.
//
// Such text may hold line breaks that would forge extra lines, a NUL that cuts a line short
// where it is printed as a C string, or megabytes that would make every line huge. The
// safe form escapes control characters, the backslash and bytes that are not UTF-8 as
// \xNN, and shortens the result to a bounded length on a character boundary, ending it
// with "...". The original is never changed: files keep the text whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace petri::engine {

class LogText {
public:
    /// The longest safe form, in bytes, before "..." is added.
    static constexpr std::size_t DefaultMaxBytes = 64;

    /// `text` escaped and shortened as above. Characters in `alsoEscape` (ASCII only) are
    /// escaped as well, for lines whose fields are separated by them (" =" in a report).
    static std::string Printable(std::string_view text, std::size_t maxBytes = DefaultMaxBytes,
                                 std::string_view alsoEscape = {});
};

}  // namespace petri::engine
