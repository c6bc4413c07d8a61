#include "engine/core/LogText.h"

#include "engine/core/TextFile.h"

namespace petri::engine {
namespace {

// The length of the well-formed UTF-8 character starting at text[i], or 0 if none does.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    return TextFile::IsUtf8(text.substr(i, length)) ? length : 0;
}

// C1 controls (NEL among them) and the Unicode line and paragraph separators end a line
// in some viewers, so they are escaped like ASCII controls.
bool IsLineBreaking(std::string_view utf8) {
    return utf8 == "\xE2\x80\xA8" || utf8 == "\xE2\x80\xA9" ||
           (utf8.size() == 2 && utf8[0] == '\xC2' && static_cast<unsigned char>(utf8[1]) < 0xA0);
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

}  // namespace

std::string LogText::Printable(std::string_view text, std::size_t maxBytes,
                               std::string_view alsoEscape) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        std::size_t used = 1;
        if (c < 0x20 || c == 0x7F || c == '\\' || alsoEscape.find(static_cast<char>(c)) !=
                                                         std::string_view::npos) {
            AppendEscaped(piece, c);
        } else if (c < 0x80) {
            piece = static_cast<char>(c);
        } else if (std::size_t length = Utf8Length(text, i); length > 0) {
            const std::string_view character = text.substr(i, length);
            if (IsLineBreaking(character)) {
                for (char b : character) AppendEscaped(piece, static_cast<unsigned char>(b));
            } else {
                piece = character;
            }
            used = length;
        } else {
            AppendEscaped(piece, c);
        }
        if (out.size() + piece.size() > maxBytes) {
            out += "...";
            return out;
        }
        out += piece;
        i += used;
    }
    return out;
}

}  // namespace petri::engine
