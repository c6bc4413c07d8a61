#pragma once
// Small UTF-8 helpers for text widgets (engine internal).

#include <cstddef>
#include <string>
#include <string_view>

namespace petri::engine::utf8 {

/// Decodes the code point at byte `i` and moves `i` past it. A malformed sequence counts
/// as one U+FFFD per bad byte, so decoding always advances.
inline char32_t Next(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = c & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

/// Number of code points.
inline int Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

/// Byte offset where code point `count` begins (s.size() when past the end).
inline std::size_t OffsetOf(std::string_view s, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < s.size(); ++n) Next(s, i);
    return i;
}

/// Removes the last code point (no-op on empty text).
inline void PopBack(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    // Step back over continuation bytes, at most three.
    for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) --i;
    s.erase(i);
}

}  // namespace petri::engine::utf8
