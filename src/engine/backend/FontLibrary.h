#pragma once
// Font faces per language through SDL2_ttf, text layout and the real text measurer.

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextMeasurer.h"

namespace petri::engine::backend {

/// The faces the game can use. English and other Latin text uses Noto Sans (or DejaVu
/// Sans); the four CJK faces are the matching Noto Sans CJK faces.
/// FullerHan and FullerHangul are larger faces for the characters a cut-down collection
/// lacks (a page ships its faces cut down to the interface's own texts): none until given
/// with UseFace.
enum class FontFace {
    Latin,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    FullerHan,
    FullerHangul,
    Count
};

/// Wrapped text in pixels, one entry per line.
struct TextLayout {
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int lineSkip = 0;
    int width = 0;
    int height = 0;
};

/// Opens faces on demand (one TTF_Font per face and pixel size) and lays out text. A
/// font id is mapped to a face by the language it names ("ChineseSimplified", "SC",
/// "Japanese", "JP", "Korean", "KR", "ChineseTraditional", "TC", anything else Latin); text
/// with characters the chosen face lacks falls back to a CJK face by script.
class FontLibrary : public ITextMeasurer {
public:
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Starts SDL2_ttf and finds the font files; false (logged) when no face is found.
    /// `cjkFile` is the Noto Sans CJK collection (empty: the system's).
    bool Init(const std::string& cjkFile = {});

    /// Whether text asked for in `fontId` is drawn in a face made for it: the face's file
    /// was found and opens. False for a CJK font id whose file is missing or broken (its
    /// text would fall back to the Latin face and show as boxes).
    bool CanDraw(const std::string& fontId);

    static FontFace FaceForId(const std::string& fontId);
    /// The face to draw `text` with when `fontId` asks for `preferred`.
    FontFace FaceForText(FontFace preferred, std::string_view text, int pixelSize);
    /// The open font for a face and pixel size (null when the face has no file).
    TTF_Font* Open(FontFace face, int pixelSize);

    /// Lays out `text` at `pixelSize`, wrapping at `maxWidth` pixels (<= 0: only at '\n').
    TextLayout Layout(std::string_view text, const std::string& fontId, int pixelSize,
                      float maxWidth);

    /// ITextMeasurer: sizes in canvas units (the font opened at `fontSize` pixels).
    Vec2 Measure(std::string_view text, const std::string& fontId, int fontSize,
                 float maxWidth) const override;

    /// Closes every open font (they reopen on demand).
    void CloseAll();

    /// Called for a fuller face (FullerHan or FullerHangul) the first time a text needs it
    /// and it has no file yet; the one who asked fetches it and gives it with UseFace, or
    /// tells FaceMissed that it did not come. Not called again while that answer is awaited.
    void OnFullerFaceWanted(std::function<void(FontFace)> wanted) { fullerWanted = std::move(wanted); }
    /// The fuller face asked for did not come: the next text that needs it asks again. The
    /// texts that already asked do not (they are laid out again often, and would ask in a loop).
    void FaceMissed(FontFace face);
    /// Draws with the font file at `path` as `face` from now on (fonts reopen on demand).
    void UseFace(FontFace face, const std::string& path);

private:
    struct FaceFile {
        std::string path;
        long index = 0;
    };
    FaceFile files[static_cast<int>(FontFace::Count)];
    std::map<std::pair<int, int>, TTF_Font*> open;
    bool started = false;
    std::function<void(FontFace)> fullerWanted;
    bool fullerAsked[static_cast<int>(FontFace::Count)] = {};
    /// The texts that have asked for each fuller face: each asks once a page.
    std::set<std::string, std::less<>> fullerAskedBy[static_cast<int>(FontFace::Count)];
};

/// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
/// The first `count` code points of `cps` as UTF-8.
std::string EncodeUtf8(const std::vector<char32_t>& cps, std::size_t count);

}  // namespace petri::engine::backend
