#pragma once
// Tweens of rectangle placement, built on the engine's generic tween.

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace petri::engine {

class RectTransform;

/// Rectangle tweens. Like every engine tween they start at the rectangle's value when
/// they first move, end with their object, and are found by Tweens::Kill(rect) and
/// Tweens::IsTweening(rect). Colour and fade of images, texts and canvas groups need
/// nothing here: pass the widget to Tweens::ColorTo or Tweens::Fade.
class UiTweens {
public:
    /// Anchored position to `to` (canvas units). Tweens::LocalMove on a RectTransform
    /// does the same, since its local x and y are the anchored position.
    static Tween AnchoredMove(RectTransform& rect, Vec2 to, float duration);
    /// Only the anchored x to `to`.
    static Tween AnchoredMoveX(RectTransform& rect, float to, float duration);
    /// Width and height to `to` (as SetSize), keeping anchors and pivot.
    static Tween SizeTo(RectTransform& rect, Vec2 to, float duration);
};

}  // namespace petri::engine
