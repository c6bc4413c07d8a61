#pragma once
// A viewport whose content the player drags up and down.

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace petri::engine {

/// Vertical scrolling of `Content` inside `Viewport` (the scroll view's own rectangle
/// when none is set). Dragging moves the content with the finger, clamped so the content
/// never leaves a gap at the top or the bottom; on release it glides on a little and
/// slows down. Other components on the same object that take begin-drag, drag or
/// end-drag events receive them too (they see every drag, even with scrolling off).
///
/// The content's anchored position y is the scroll offset: 0 shows the content's top
/// when the content is anchored and pivoted at its top edge.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// Called with the content's anchored position after each move.
    UiEvent<Vec2> onValueChanged;

    void Update() override;
    void OnDisable() override;

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* rect) { content = rect; }
    /// The visible area; null means the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rect) { viewport = rect; }

    /// Scrolling on or off. Off stops the content (including any glide) but drag events
    /// still reach the components on this object.
    bool Vertical() const { return vertical; }
    void SetVertical(bool on);
    /// Keep gliding after release (default on).
    bool Inertia() const { return inertia; }
    void SetInertia(bool on) { inertia = on; }
    /// Fraction of the glide speed left after one second (0..1, default 0.135).
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float rate);
    /// Current glide speed in canvas units per second (y).
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = Vec2(0.0f); }
    bool IsDragging() const { return dragging; }

    /// 1 at the top, 0 at the bottom (1 when the content fits).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    /// The mouse wheel: one step away from the user shows content higher up.
    void OnScroll(PointerEventData& eventData) override;
    /// Canvas units moved per wheel step (default 60).
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float units) { scrollSensitivity = units; }

private:
    /// Range of the content's anchored y that keeps the view filled: [low, high].
    Vec2 ScrollRange() const;
    void MoveContentTo(float y);
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60.0f;
    bool dragging = false;
    Vec2 velocity{0.0f};
    Vec2 pointerStart{0.0f};
    Vec2 contentStart{0.0f};
    Vec2 prevContentPosition{0.0f};
};

}  // namespace petri::engine
