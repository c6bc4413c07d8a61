/*
 * One helper builds every tween here from a getter and a setter, so the public calls differ only
 * in the value they read and write. The start value is taken at the first step, not when the tween
 * is made.
 */
#include "engine/ui/UiTweens.h"

#include <memory>
#include <optional>

#include "engine/core/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {
namespace {

// Reads the start value on the first step, then interpolates towards `to`.
template <class Get, class Set>
Tween Between(RectTransform& rect, Vec2 to, float duration, Get get, Set set) {
    // Held by pointer so that copies of the step function share one start value, and so that the
    // non-mutable lambda can still fill it.
    auto start = std::make_shared<std::optional<Vec2>>();
    RectTransform* target = &rect;  // the tween ends with its owner, so this stays valid
    return Tweens::Custom(&rect, Tweens::KeyOf(rect), duration, [=](float t) {
        if (!*start) *start = get(*target);
        set(*target, **start + (to - **start) * t);
    });
}

}  // namespace

Tween UiTweens::AnchoredMove(RectTransform& rect, Vec2 to, float duration) {
    return Between(
        rect, to, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

Tween UiTweens::AnchoredMoveX(RectTransform& rect, float to, float duration) {
    return Between(
        rect, {to, 0.0f}, duration,
        [](RectTransform& r) { return Vec2(r.AnchoredPosition().x, 0); },
        [](RectTransform& r, Vec2 v) {
            // y is read again at each step, so other code may move it while x tweens.
            r.SetAnchoredPosition({v.x, r.AnchoredPosition().y});
        });
}

Tween UiTweens::SizeTo(RectTransform& rect, Vec2 to, float duration) {
    return Between(
        rect, to, duration, [](RectTransform& r) { return r.Size(); },
        [](RectTransform& r, Vec2 v) { r.SetSize(v); });
}

}  // namespace petri::engine
