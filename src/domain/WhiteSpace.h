#pragma once
// Trimming of white space in UTF-8 text, for keys and values read from files.
//
// White space here is every Unicode white-space character, not only ASCII: a language
// file or an index written by an editor may carry a no-break space or an ideographic
// space (U+3000) next to a value, and the player should not see it.
#include <cstddef>
#include <string>
#include <string_view>

namespace petri {

class WhiteSpace {
public:
    /// Length in bytes of the white-space character that starts at text[i], or 0.
    static std::size_t LengthAt(std::string_view text, std::size_t i) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        std::size_t left = text.size() - i;
        unsigned char c = b(0);
        if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
        if (left >= 2 && c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
        if (left >= 3 && c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
        if (left >= 3 && c == 0xE2 && b(1) == 0x80) {
            unsigned char d = b(2);
            // U+2000..U+200A, U+2028, U+2029, U+202F
            if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
        }
        if (left >= 3 && c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
        if (left >= 3 && c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
        return 0;
    }

    /// Length in bytes of the white-space character that ends just before text[end], or 0.
    static std::size_t LengthBefore(std::string_view text, std::size_t end) {
        for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
            if (LengthAt(text, end - len) == len) return len;
        }
        return 0;
    }

    /// text without leading and trailing white space.
    static std::string_view Trim(std::string_view text) {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t n = LengthAt(text, begin);
            if (n == 0) break;
            begin += n;
        }
        std::size_t end = text.size();
        while (end > begin) {
            std::size_t n = LengthBefore(text.substr(begin), end - begin);
            if (n == 0) break;
            end -= n;
        }
        return text.substr(begin, end - begin);
    }

    static std::string TrimToString(std::string_view text) { return std::string(Trim(text)); }
};

}  // namespace petri
