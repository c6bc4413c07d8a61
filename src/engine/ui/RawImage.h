#pragma once
// Shows a render texture (a camera's output) in a rectangle.

#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {

/// Draws `Texture` stretched over its rectangle, tinted by the colour. The texture is not
/// owned; once it is destroyed the image draws nothing.
class RawImage : public Graphic {
public:
    RenderTexture* Texture() const { return texture.Get(); }
    void SetTexture(RenderTexture* value) {
        if (texture.Get() == value) return;
        texture = value;
        MarkUiChanged();
    }
    /// Part of the texture shown, in 0..1 texture coordinates (default the whole).
    UiRect UvRect() const { return uvRect; }
    void SetUvRect(const UiRect& rect) { Change(uvRect, rect); }
    /// When set, pointers over the image reach the widgets of the canvas that draws into
    /// its texture (that canvas needs a GraphicRaycaster). Off by default.
    bool ForwardsPointer() const { return forwardsPointer; }
    void SetForwardsPointer(bool value) { forwardsPointer = value; }

private:
    Handle<RenderTexture> texture;
    UiRect uvRect{0, 0, 1, 1};
    bool forwardsPointer = false;
};

}  // namespace petri::engine
