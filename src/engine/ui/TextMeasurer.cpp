/*
 * Estimates text size without a font by decoding the string into glyph widths and packing them
 * greedily into lines. It also holds the program-wide pointer that decides whether callers get
 * this estimate or an installed measurer.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Utf8.h"

namespace petri::engine {
namespace {

// Decides both a character's width and whether a line may break beside it.
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

struct Glyph {
    char32_t cp;
    float width;
};

}  // namespace

Vec2 EstimateTextMeasurer::Measure(std::string_view text, const std::string&, int fontSize,
                                   float maxWidth) const {
    const float size = static_cast<float>(fontSize < 1 ? 1 : fontSize);
    const float lineHeight = size * 1.2f;
    if (text.empty()) return {0.0f, 0.0f};

    std::vector<Glyph> glyphs;
    // No increment here: utf8::Next moves i past the bytes it decodes.
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = utf8::Next(text, i);
        glyphs.push_back({cp, cp == U'\n' ? 0.0f : (IsWide(cp) ? size : size * 0.5f)});
    }

    float widest = 0.0f;
    int lines = 1;
    float lineWidth = 0.0f;
    std::size_t k = 0;
    while (k < glyphs.size()) {
        if (glyphs[k].cp == U'\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0.0f;
            ++lines;
            ++k;
            continue;
        }
        // A word: up to the next space or line break; a wide character is a word alone.
        std::size_t end = k;
        float wordWidth = 0.0f;
        // Takes at least one glyph, so the outer loop always advances. A trailing space stays with
        // its word and counts towards the width; a line break is left for the outer loop.
        do {
            wordWidth += glyphs[end].width;
            ++end;
        } while (end < glyphs.size() && glyphs[end - 1].cp != U' ' && glyphs[end].cp != U'\n' &&
                 !IsWide(glyphs[end - 1].cp) && !IsWide(glyphs[end].cp));
        // At size 10 and maxWidth 20, "aa bb" is 15 + 10, so "bb" wraps and the result is 15 x 24.
        // The lineWidth test avoids an empty line before an overlong first word.
        if (maxWidth > 0.0f && lineWidth > 0.0f && lineWidth + wordWidth > maxWidth) {
            widest = std::max(widest, lineWidth);
            lineWidth = 0.0f;
            ++lines;
        }
        if (maxWidth > 0.0f && wordWidth > maxWidth) {
            // A word longer than the line breaks anywhere.
            for (std::size_t g = k; g < end; ++g) {
                // A glyph wider than maxWidth still gets placed, alone on its line. At size 10 and
                // maxWidth 12, "abcde" becomes "ab", "cd", "e".
                if (lineWidth > 0.0f && lineWidth + glyphs[g].width > maxWidth) {
                    widest = std::max(widest, lineWidth);
                    lineWidth = 0.0f;
                    ++lines;
                }
                lineWidth += glyphs[g].width;
            }
        } else {
            lineWidth += wordWidth;
        }
        k = end;
    }
    // The last line has no break after it to record its width.
    widest = std::max(widest, lineWidth);
    return {widest, lines * lineHeight};
}

namespace {
const ITextMeasurer* installed = nullptr;
}  // namespace

const ITextMeasurer& TextMeasurer::Get() {
    static const EstimateTextMeasurer estimate;
    return installed ? *installed : estimate;
}

void TextMeasurer::Install(const ITextMeasurer* measurer) { installed = measurer; }

}  // namespace petri::engine
