#pragma once
// What the renderer draws for the UI this frame, in order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace petri::engine {

/// One widget to draw. Coordinates are target pixels (the screen, or the canvas's render
/// texture), origin bottom-left, y up. Colours already include tints and group opacity.
struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    /// The object whose graphic this is (a renderer places 3D models between items by it).
    Handle<GameObject> owner;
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

    // RawImage (reads null once the texture is destroyed)
    Handle<RenderTexture> texture;
    UiRect uvRect{0, 0, 1, 1};

    // Text
    std::string text;
    std::string font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    /// Caret after this many code points, or -1 for no caret.
    int caret = -1;
    /// The whole text is selected (a focused field's text that typing will replace).
    bool selected = false;
    /// The input method's uncommitted text, shown at the caret of the focused field.
    std::string composition;
};

/// The draw items of one canvas.
struct UiCanvasDraw {
    Handle<Canvas> canvas;
    /// True for the screen; false for a render-texture canvas.
    bool screen = true;
    /// The texture a render-texture canvas draws into (null once destroyed).
    Handle<RenderTexture> target;
    int sortingOrder = 0;
    std::vector<UiDrawItem> items;
};

/// Every shown graphic of every enabled canvas that shows on its target, canvases in
/// sorting order, and within a canvas parents before children and siblings in order.
/// A graphic wholly outside the masks above it, or an image wholly outside its target,
/// draws no pixel and is left out (a scrolled list of a thousand rows draws the few in
/// view). It holds only values and handles, so it stays safe to read after the frame's
/// destruction (the renderer draws after it).
class UiDrawList {
public:
    /// Rebuilds from the live scene.
    void Build();
    const std::vector<UiCanvasDraw>& Canvases() const { return canvases; }
    /// How many times the list was built: a reader may keep what it worked out from the
    /// list while this stays the same.
    std::uint64_t BuildCount() const { return buildCount; }
    /// All items of screen canvases, back to front (tests and simple renderers).
    std::vector<const UiDrawItem*> ScreenItems() const;

private:
    std::vector<UiCanvasDraw> canvases;
    std::uint64_t buildCount = 0;
};

}  // namespace petri::engine
