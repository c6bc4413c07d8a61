#pragma once
// A value between a minimum and a maximum, set by dragging along the widget.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace petri::engine {

/// A horizontal slider, 0..1 by default. Pressing or dragging sets the value from the
/// pointer's position along the fill area (its own rectangle when none is set). The fill
/// rectangle's right anchor and the handle's anchors follow the value. `SetValue` from
/// code raises `onValueChanged` when the value changes.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    /// Called with the new value after every change.
    UiEvent<float> onValueChanged;

    float Value() const { return value; }
    /// Clamped to the range (NaN is refused with a log line); listeners run on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    /// Sets the range (min > max is swapped) and clamps the value into it.
    void SetRange(float min, float max);
    /// Round values to whole numbers.
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool on);

    /// Child whose right edge shows the value (not owned; may be null).
    RectTransform* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    /// Child placed at the value (not owned; may be null).
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
};

}  // namespace petri::engine
