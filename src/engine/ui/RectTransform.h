#pragma once
// The rectangle of a UI object, placed against its parent's rectangle.

#include <array>

#include "engine/core/Transform.h"

namespace petri::engine {

class Canvas;

/// A rectangle in canvas units (x right, y up). `x`, `y` is the lower-left corner.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    /// Inside, edges included.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

/// The transform of every UI object. Anchors are fractions of the parent's rectangle
/// (0,0 lower-left, 1,1 upper-right); the pivot is a fraction of this rectangle. The
/// anchored position is the pivot's offset from the anchors' reference point, and it is
/// stored as the local position's x and y, so the engine's local-move tweens slide a
/// widget from where its anchors put it. Local rotation (about z) and local scale apply
/// around the pivot. Create with `GameObject::Create<RectTransform>(name, parent)`.
///
/// Units are canvas units: the canvas's reference-scaled pixels (see CanvasScaler).
class RectTransform : public Transform {
    PETRI_COMPONENT_KIND(RectTransform, Transform, kind::RectTransform)
    RectTransform() = default;

    // ---- placement against the parent ----
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMin(Vec2 v) { Change(anchorMin, v); }
    void SetAnchorMax(Vec2 v) { Change(anchorMax, v); }
    /// Both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max) {
        Change(anchorMin, min);
        Change(anchorMax, max);
    }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 v) { Change(pivot, v); }
    /// The pivot's offset from the anchor reference point (= local position x, y).
    Vec2 AnchoredPosition() const { return {LocalPosition().x, LocalPosition().y}; }
    void SetAnchoredPosition(Vec2 p);
    /// How much larger the rectangle is than the span between its anchors.
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 v) { Change(sizeDelta, v); }
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);

    // ---- resulting rectangle ----
    /// Width and height in canvas units (the parent's size enters through the anchors).
    Vec2 Size() const;
    /// Sets width and height, keeping the anchors and the pivot where they are.
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, Size().y}); }
    void SetHeight(float height) { SetSize({Size().x, height}); }
    /// The rectangle in its own space: the pivot is at (0, 0).
    UiRect LocalRect() const;
    /// Axis-aligned bounds in canvas units, origin at the canvas's lower-left corner.
    /// Without a canvas above it the object's own root stands for the canvas.
    UiRect CanvasRect() const;
    /// The same in screen pixels (canvas units times the canvas's scale factor).
    UiRect ScreenRect() const;
    /// Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> ScreenCorners() const;
    /// True when `screenPoint` lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// The screen point expressed in this rectangle's local space (pivot at 0, 0).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    /// The root canvas this object is drawn on, or null.
    Canvas* GetCanvas() const;
    /// Parent as a RectTransform, or null when the parent is a plain Transform.
    RectTransform* ParentRect() const;

    /// 2D affine map from this rectangle's local space to its root canvas's lower-left
    /// based canvas space (column-major 3x3, engine internal for layout and drawing).
    glm::mat3 LocalToCanvas() const;
    /// The matrix that places this rectangle in its parent's local space.
    glm::mat3 LocalToParent() const;
    /// Size and placement for a known parent rectangle (engine internal: walks over a
    /// whole canvas compute parents once instead of once per child).
    Vec2 SizeIn(Vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
    UiRect LocalRectIn(Vec2 parentSize) const;
    glm::mat3 LocalToParentIn(const UiRect& parentRect) const;

private:
    // Sets a placement value; a real change is a change of what the UI draws.
    void Change(Vec2& field, Vec2 value) {
        if (field == value) return;
        field = value;
        MarkUiChanged();
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
};

}  // namespace petri::engine
