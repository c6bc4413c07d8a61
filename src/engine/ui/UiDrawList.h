#pragma once
// What the renderer draws for the UI this frame, in order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace petri::engine {

class Canvas;

/// One widget to draw. Coordinates are target pixels (the screen, or the canvas's render
/// texture), origin bottom-left, y up. Colours already include tints and group opacity.
struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    /// Axis-aligned bounds of the widget.
    UiRect rect;
    /// The widget's corners (lower-left, upper-left, upper-right, lower-right); differ
    /// from `rect` only when the widget is rotated.
    std::array<Vec2, 4> corners{};
    /// Draw only inside this rectangle (the intersection of the masks above).
    UiRect clip;
    bool clipped = false;
    Color color;
    /// Pixels per canvas unit (sizes below are canvas units).
    float scale = 1.0f;

    // Image
    Image::Shape shape = Image::Shape::Rectangle;
    float cornerRadius = 0.0f;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1.0f;
    std::string sprite;

    // RawImage
    const RenderTexture* texture = nullptr;
    UiRect uvRect{0, 0, 1, 1};

    // Text
    std::string text;
    std::string font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    /// Caret after this many code points, or -1 for no caret.
    int caret = -1;
};

/// The draw items of one canvas.
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    /// Null for the screen.
    const RenderTexture* target = nullptr;
    int sortingOrder = 0;
    std::vector<UiDrawItem> items;
};

/// Built once per frame after tweens: every shown graphic of every enabled canvas, canvases
/// in sorting order, and within a canvas parents before children and siblings in order.
/// Pointers inside are valid until the next build.
class UiDrawList {
public:
    /// Rebuilds from the live scene.
    void Build();
    const std::vector<UiCanvasDraw>& Canvases() const { return canvases; }
    /// All items of screen canvases, back to front (tests and simple renderers).
    std::vector<const UiDrawItem*> ScreenItems() const;

private:
    std::vector<UiCanvasDraw> canvases;
};

}  // namespace petri::engine
