/*
 * Turns text and a font id into measured, wrapped lines with an open font to draw them. The id
 * names a preferred face, the text's characters may move the choice to a face that has their
 * glyphs, and the chosen face is opened at the pixel size and split into lines with that font's
 * own widths. Init has to find the font files first. Opened fonts stay in a cache owned by the
 * library, so a font pointer in a layout is good only until the cache is emptied by UseFace or the
 * destructor.
 */
#include "engine/backend/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"

namespace petri::engine::backend {

namespace {

constexpr const char* kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3130 && c <= 0x318F);
}
// Han characters are outside this range, so text in Han alone does not count as Japanese.
bool IsKana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
// Characters after or before which a line may break without a space.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || IsHangul(c);
}

// Writes one to four bytes, the lead byte carrying the top bits and each later byte six more.
// U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Width in pixels; empty text and a failed measurement both count as 0.
int WidthOf(TTF_Font* font, const std::string& s) {
    int w = 0;
    int h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Takes the half-open range from..to; the caller keeps `to` within the vector.
std::string Encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) AppendUtf8(s, cps[i]);
    return s;
}

}  // namespace

// Does not fail on malformed input: each byte that cannot start or complete a character becomes
// one U+FFFD. A text cut off after E2 82 gives two of them, one for the lead byte and one for the
// stray continuation byte.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b >> 5) == 0x6) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b >> 4) == 0xE) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b >> 3) == 0x1E) {
            extra = 3;
            c = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text; checking this first keeps the loop
        // below from reading past the end.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is given up, so a good character right after it survives: E2 41
        // decodes to U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(const std::vector<char32_t>& cps, std::size_t count) {
    return Encode(cps, 0, std::min(count, cps.size()));
}

FontLibrary::FontLibrary() = default;

// The fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
FontLibrary::~FontLibrary() {
    CloseAll();
    if (started) TTF_Quit();
}

// Returns false when SDL_ttf does not start or no face has a file. Lacking only the CJK collection
// is logged but still counts as success.
bool FontLibrary::Init(const std::string& cjkFileAsked) {
    const std::string cjkFile = cjkFileAsked.empty() ? std::string(kCjkFile) : cjkFileAsked;
    if (!started) {
        if (TTF_Init() != 0) {
            Log::Debug(std::string("Fonts: SDL_ttf failed to start: ") + TTF_GetError());
            return false;
        }
        started = true;
    }
    namespace fs = std::filesystem;
    // The first file that exists wins.
    for (const char* latin : {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (fs::exists(latin)) {
            files[static_cast<int>(FontFace::Latin)] = {latin, 0};
            break;
        }
    }
    if (fs::exists(cjkFile)) {
        // Face order inside the collection: JP, KR, SC, TC.
        files[static_cast<int>(FontFace::Japanese)] = {cjkFile, 0};
        files[static_cast<int>(FontFace::Korean)] = {cjkFile, 1};
        files[static_cast<int>(FontFace::ChineseSimplified)] = {cjkFile, 2};
        files[static_cast<int>(FontFace::ChineseTraditional)] = {cjkFile, 3};
    } else {
        Log::Debug(
            "Fonts: Noto Sans CJK not found; Chinese, Japanese and Korean text will not show");
    }
    if (files[static_cast<int>(FontFace::Latin)].path.empty()) {
        // Without a Latin face, the CJK faces (which carry Latin glyphs) stand in.
        files[static_cast<int>(FontFace::Latin)] =
            files[static_cast<int>(FontFace::ChineseSimplified)];
    }
    if (files[static_cast<int>(FontFace::Latin)].path.empty()) {
        Log::Debug("Fonts: no font file found; text will not show");
        return false;
    }
    return true;
}

bool FontLibrary::CanDraw(const std::string& fontId) {
    const FontFace face = FaceForId(fontId);
    const FaceFile& file = files[static_cast<int>(face)];
    if (file.path.empty()) return false;
    TTF_Font* font = Open(face, 16);
    // Open stands the Latin face in for a face that fails; that is not this face.
    if (!font) return false;
    return face == FontFace::Latin || font != Open(FontFace::Latin, 16);
}

// Splits the id into lower-case words and looks for language codes as whole words, so "Noto Sans
// SC" is Simplified Chinese while the "sc" inside "Script" is not a match. An id with no known
// word means Latin.
FontFace FontLibrary::FaceForId(const std::string& fontId) {
    std::vector<std::string> tokens;
    std::string token;
    // The added space ends the last word, which would otherwise not be stored.
    for (char ch : fontId + " ") {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            token += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    }
    auto has = [&](std::initializer_list<const char*> names) {
        for (const std::string& t : tokens)
            for (const char* n : names)
                if (t == n) return true;
        return false;
    };
    // The words joined without separators let "Chinese-Simplified" match as one name.
    std::string lower;
    for (const std::string& t : tokens) lower += t;
    if (has({"sc", "hans", "cn", "zhcn"}) || lower.find("chinesesimplified") != std::string::npos)
        return FontFace::ChineseSimplified;
    if (has({"tc", "hant", "tw", "hk", "zhtw"}) ||
        lower.find("chinesetraditional") != std::string::npos)
        return FontFace::ChineseTraditional;
    if (has({"jp", "ja", "japanese"}) || lower.find("japanese") != std::string::npos)
        return FontFace::Japanese;
    if (has({"kr", "ko", "korean"}) || lower.find("korean") != std::string::npos)
        return FontFace::Korean;
    return FontFace::Latin;
}

TTF_Font* FontLibrary::Open(FontFace face, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    const FaceFile& file = files[static_cast<int>(face)];
    TTF_Font* font = nullptr;
    if (!file.path.empty()) {
        font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
        if (!font) Log::Debug("Fonts: cannot open " + file.path + ": " + TTF_GetError());
    }
    // Goes one level deep at most, since the inner call asks for Latin itself.
    if (!font && face != FontFace::Latin) font = Open(FontFace::Latin, pixelSize);
    open.emplace(key, font);
    return font;
}

namespace {

// Control characters such as a newline have no glyph to draw and are passed over.
bool ProvidesAll(TTF_Font* font, std::string_view text) {
    if (!font) return false;
    for (char32_t c : DecodeUtf8(text))
        if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c)) return false;
    return true;
}

}  // namespace

// Keeps the preferred face unless it lacks a glyph, then tries the face for the script, then a
// fuller face. One face serves the whole text; characters are not mixed from several.
FontFace FontLibrary::FaceForText(FontFace preferred, std::string_view text, int pixelSize) {
    TTF_Font* font = Open(preferred, pixelSize);
    bool kana = false;
    bool hangul = false;
    bool missing = false;
    for (char32_t c : DecodeUtf8(text)) {
        kana = kana || IsKana(c);
        hangul = hangul || IsHangul(c);
        if (c >= 0x20 && font && !TTF_GlyphIsProvided32(font, c)) missing = true;
    }
    // A preferred face with no font at all also ends here, because nothing can be marked missing
    // without one.
    if (!missing) return preferred;
    // Hangul outranks kana, and kana outranks Han: a text with both kana and Han goes to Japanese,
    // while Han alone goes to Simplified unless Traditional was preferred.
    const FontFace byScript = hangul ? FontFace::Korean
                              : kana ? FontFace::Japanese
                              : preferred == FontFace::ChineseTraditional ? preferred
                                                                          : FontFace::ChineseSimplified;
    if (ProvidesAll(Open(byScript, pixelSize), text)) return byScript;
    // A character even the script's face lacks (a cut-down face): the fuller face draws it
    // once it is there; until then the script's face draws its box in the character's place.
    const FontFace fuller = hangul ? FontFace::FullerHangul : FontFace::FullerHan;
    FaceFile& file = files[static_cast<int>(fuller)];
    if (!file.path.empty()) return fuller;
    const int index = static_cast<int>(fuller);
    // One request per fuller face is open at a time, and a text that has already asked does not
    // ask again, so a face that cannot be had is not requested on every layout of the same text.
    if (fullerWanted && !fullerAsked[index] && !fullerAskedBy[index].contains(text)) {
        // Both marks are set before the callback, so a FaceMissed called from inside it is not
        // overwritten.
        fullerAsked[index] = true;
        fullerAskedBy[index].emplace(text);
        fullerWanted(fuller);
    }
    return byScript;
}

// Lets a different text ask for the face again; the texts that asked before stay remembered.
void FontLibrary::FaceMissed(FontFace face) { fullerAsked[static_cast<int>(face)] = false; }

void FontLibrary::UseFace(FontFace face, const std::string& path) {
    files[static_cast<int>(face)] = {path, 0};
    CloseAll();
}

// Each newline starts a new paragraph, and each paragraph is filled greedily up to maxWidth
// pixels; zero or less turns wrapping off. Without a font the layout comes back with no lines.
TextLayout FontLibrary::Layout(std::string_view text, const std::string& fontId, int pixelSize,
                               float maxWidth) {
    TextLayout layout;
    // The face is chosen before the font is opened: choosing may call fullerWanted, and a UseFace
    // from there would close a font already taken.
    FontFace face = FaceForText(FaceForId(fontId), text, pixelSize);
    layout.font = Open(face, pixelSize);
    if (!layout.font) return layout;
    layout.lineSkip = TTF_FontLineSkip(layout.font);
    const std::vector<char32_t> cps = DecodeUtf8(text);
    std::size_t start = 0;
    auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && cps[to - 1] == U' ') --to;  // trailing spaces take no room
        std::string line = Encode(cps, from, to);
        int w = WidthOf(layout.font, line);
        layout.lines.push_back(std::move(line));
        layout.lineWidths.push_back(w);
        layout.width = std::max(layout.width, w);
    };
    // The test includes the end itself, so empty text gives one blank line and "a\n" gives two
    // lines.
    while (start <= cps.size()) {
        std::size_t end = start;
        while (end < cps.size() && cps[end] != U'\n') ++end;
        if (maxWidth <= 0.0f) {
            emit(start, end);
        } else {
            std::size_t lineStart = start;
            std::size_t lastBreak = 0;  // 0: no break yet on this line
            for (std::size_t i = start; i < end; ++i) {
                // A line takes at least one character even if that alone is too wide, which keeps
                // the loop advancing. The whole line so far is measured each time, and a space may
                // overhang because emit trims it.
                if (i > lineStart &&
                    WidthOf(layout.font, Encode(cps, lineStart, i + 1)) >
                        static_cast<int>(maxWidth) &&
                    cps[i] != U' ') {
                    // With room for four equal characters, "ab cd" overflows at index 4, where the
                    // last break is 3, giving "ab" and "cd". "abcde" has no break and is cut at
                    // the overflowing character, giving "abcd" and "e".
                    std::size_t cut = lastBreak > lineStart ? lastBreak : i;
                    emit(lineStart, cut);
                    lineStart = cut;
                    while (lineStart < end && cps[lineStart] == U' ') ++lineStart;
                    lastBreak = 0;
                    // Scanning resumes at the new line's start, so characters carried over from
                    // the old line are measured and searched for breaks again.
                    i = lineStart;
                    if (i >= end) break;
                }
                if (cps[i] == U' ') lastBreak = i + 1;
                if (IsWide(cps[i])) {
                    if (i > lineStart) lastBreak = std::max(lastBreak, i);
                    lastBreak = std::max(lastBreak, i + 1);
                }
            }
            // The second condition keeps an empty paragraph as a blank line.
            if (lineStart < end || lineStart == start) emit(lineStart, end);
        }
        start = end + 1;
    }
    layout.height = layout.lineSkip * static_cast<int>(layout.lines.size());
    return layout;
}

// Falls back to the estimate when no font opens, so callers still get a size.
Vec2 FontLibrary::Measure(std::string_view text, const std::string& fontId, int fontSize,
                          float maxWidth) const {
    // Layout opens fonts on demand; the measurer view stays logically const.
    TextLayout l = const_cast<FontLibrary*>(this)->Layout(text, fontId, fontSize, maxWidth);
    if (!l.font) return EstimateTextMeasurer().Measure(text, fontId, fontSize, maxWidth);
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

void FontLibrary::CloseAll() {
    // A face without its own file shares the Latin font, so close each font once.
    std::set<TTF_Font*> fonts;
    for (auto& [key, font] : open)
        if (font) fonts.insert(font);
    for (TTF_Font* font : fonts) TTF_CloseFont(font);
    // Emptying the cache makes the next Open try the files again, including ones that failed.
    open.clear();
}

}  // namespace petri::engine::backend
