#pragma once
// A text label: string, font id, size, colour and alignment.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace petri::engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A label drawn in its rectangle. The font is an id the backend maps to a face
/// (empty: the default face). Sizes are canvas units. Colour and fade tweens drive it.
class Text : public Graphic {
public:
    const std::string& GetText() const { return text; }
    /// UTF-8; invalid bytes are drawn as they come (the backend substitutes).
    void SetText(std::string value) { Change(text, std::move(value)); }
    const std::string& Font() const { return font; }
    void SetFont(std::string fontId) { Change(font, std::move(fontId)); }
    int FontSize() const { return fontSize; }
    /// Values below 1 are raised to 1.
    void SetFontSize(int size) { Change(fontSize, size < 1 ? 1 : size); }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { Change(alignment, value); }
    /// Wrap at the rectangle's width (default true); otherwise lines run on.
    bool Wrap() const { return wrap; }
    void SetWrap(bool value) { Change(wrap, value); }

    /// Size of the text as the installed measurer sees it, wrapped at the rectangle's
    /// width when wrapping is on.
    Vec2 PreferredSize() const;

private:
    std::string text;
    std::string font;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
};

}  // namespace petri::engine
