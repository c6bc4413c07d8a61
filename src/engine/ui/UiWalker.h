#pragma once
// The walk over a canvas in draw order that drawing and hit tests share (engine internal).

#include <array>
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {

class Canvas;

/// What the objects above a graphic say about it during the walk.
struct UiWalkState {
    float alpha = 1.0f;          ///< product of the canvas groups' opacity
    bool blocksRaycasts = true;  ///< no group above stops hit tests
    bool interactable = true;    ///< no group above switches widgets off
    bool clipped = false;        ///< a RectMask2D is above
    UiRect clip;                 ///< intersection of the masks, target pixels
    int depth = 0;               ///< draw position in the canvas, from 0
    glm::mat3 toCanvas{1.0f};    ///< the graphic's local space to canvas units
    UiRect rect;                 ///< the graphic's rectangle in its local space
    float scale = 1.0f;          ///< target pixels per canvas unit

    /// The rectangle's corners in target pixels (lower-left, upper-left, upper-right,
    /// lower-right).
    std::array<Vec2, 4> Corners() const;
    /// True when the target-pixel point lies inside the (possibly turned) rectangle.
    bool Contains(Vec2 point) const;
};

/// Visits every enabled graphic of `canvas` in draw order: parents before children,
/// siblings in order, inactive subtrees and subtrees below a plain Transform skipped.
/// Placement is computed once per object on the way down. Subtrees whose opacity is 0
/// are still visited (callers decide); `visit` must not change the hierarchy.
void WalkCanvas(const Canvas& canvas,
                const std::function<void(Graphic&, const UiWalkState&)>& visit);

}  // namespace petri::engine
