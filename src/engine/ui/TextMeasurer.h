#pragma once
// How big a string is on screen. The desktop backend installs a measurer that asks the
// real font; headless runs use an estimate.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace petri::engine {

/// Measures text in canvas units for a font id and a size in canvas units.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    /// Size of `text` when wrapped at `maxWidth` (<= 0: no wrapping; '\n' always breaks).
    virtual Vec2 Measure(std::string_view text, const std::string& fontId, int fontSize,
                         float maxWidth) const = 0;
};

/// The headless estimate: half the size per narrow character, the full size per wide
/// (CJK, kana, hangul) character, lines 1.2 times the size apart, greedy wrapping at
/// spaces (or anywhere in a word that does not fit on its own).
class EstimateTextMeasurer : public ITextMeasurer {
public:
    Vec2 Measure(std::string_view text, const std::string& fontId, int fontSize,
                 float maxWidth) const override;
};

/// The measurer in use.
class TextMeasurer {
public:
    /// The installed measurer (the estimate unless a backend installed another).
    static const ITextMeasurer& Get();
    /// Installs `measurer` (not owned; must outlive its use). Null restores the estimate.
    static void Install(const ITextMeasurer* measurer);
};

}  // namespace petri::engine
