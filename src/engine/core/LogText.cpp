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

// The code point of a well-formed UTF-8 character.
char32_t CodePoint(std::string_view utf8) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(utf8[k]) & 0x3F; };
    const auto lead = static_cast<char32_t>(static_cast<unsigned char>(utf8[0]));
    switch (utf8.size()) {
        case 2: return ((lead & 0x1F) << 6) | b(1);
        case 3: return ((lead & 0x0F) << 12) | (b(1) << 6) | b(2);
        default: return ((lead & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    }
}

// Characters a terminal or viewer acts on instead of showing: C1 controls (NEL among
// them), the line and paragraph separators, the marks, embeddings, overrides and
// isolates that reorder text (U+202E turns the rest of a line around), the invisible
// joiners, spaces and operators, the byte-order mark, the annotation marks and the tag
// characters. They are escaped like ASCII controls, so a line shows what it holds.
bool ActsOnTerminal(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x061C || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE007F);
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
            if (ActsOnTerminal(CodePoint(character))) {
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
