#pragma once
// The packaged language files: one "key=text" entry per line.
//
// Lines are cut at line feeds. Each line is cut at "="; the key is what stands before the
// first "=", the text what stands between it and the next one, both trimmed of white space
// (so CR LF line ends and tabs around "=" are harmless). A line without "=" (an empty line
// included) or with a key seen before is skipped with a debug-log line naming the file
// and the line, and the rest of the file is still read: one slip in a translation should
// not blank out the whole interface.
#include <string>
#include <string_view>
#include <unordered_map>

namespace petri {

class LanguageFile {
public:
    using Table = std::unordered_map<std::string, std::string>;

    /// Adds the entries of `text` (UTF-8, without a byte-order mark) to `table`, in line
    /// order, keeping the first text of a repeated key. `fileName` only names the file in
    /// log lines. Returns the number of lines skipped.
    static int Parse(std::string_view text, std::string_view fileName, Table& table);
};

}  // namespace petri
