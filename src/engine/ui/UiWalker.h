#pragma once
// The walk over a canvas in draw order that drawing and hit tests share (engine internal).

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
};

/// Visits every enabled graphic of `canvas` in draw order: parents before children,
/// siblings in order, inactive subtrees skipped. Subtrees whose opacity is 0 are still
/// visited (callers decide); `visit` must not change the hierarchy.
void WalkCanvas(const Canvas& canvas,
                const std::function<void(Graphic&, const UiWalkState&)>& visit);

}  // namespace petri::engine
