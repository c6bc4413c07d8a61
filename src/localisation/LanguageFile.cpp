/*
 * Turns language text into table entries in one pass, cutting each line into views and copying
 * only the trimmed key and text. The table is not cleared first, so keys already in it count as
 * repeats.
 */
#include "localisation/LanguageFile.h"

#include "domain/WhiteSpace.h"
#include "engine/core/Log.h"

namespace petri {

int LanguageFile::Parse(std::string_view text, std::string_view fileName, Table& table) {
    int skipped = 0;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    for (;;) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);

        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::Log::Debug("language file " + std::string(fileName) + " line " +
                               std::to_string(lineNumber) + ": no \"=\", line skipped");
            ++skipped;
        } else {
            std::string_view rest = line.substr(eq + 1);
            std::string key = WhiteSpace::TrimToString(line.substr(0, eq));
            // A second "=" ends the text: "greet = Hello = x" stores "Hello" under "greet".
            // Without one, find gives npos and the whole rest is taken.
            std::string value = WhiteSpace::TrimToString(rest.substr(0, rest.find('=')));
            if (!table.try_emplace(key, std::move(value)).second) {
                engine::Log::Debug("language file " + std::string(fileName) + " line " +
                                   std::to_string(lineNumber) + ": repeated key \"" + key +
                                   "\", line skipped");
                ++skipped;
            }
        }

        // Testing after the line is handled means a final line feed yields one more, empty line:
        // "a=1\n" returns 1 skipped.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return skipped;
}

}  // namespace petri
