/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rectangles.
 * Pointer input becomes a fraction of the track width, then a value through SetNormalizedValue and
 * SetValue, where clamping, redrawing and notification happen in that order. Range and rounding
 * changes pass the current value through SetValue again, so listeners hear of it if it shifts.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace petri::engine {

float Slider::Clamp(float v) const {
    v = std::clamp(v, minValue, maxValue);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // A NaN would pass std::clamp and never equal the stored value, so listeners would run on
    // every such call.
    if (std::isnan(v)) {
        Log::Debug("Slider::SetValue: not a number, value kept");
        return;
    }
    float next = Clamp(v);
    if (next == value) return;
    value = next;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isnan(v)) {
        Log::Debug("Slider::SetValueWithoutNotify: not a number, value kept");
        return;
    }
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. In a range of 2..6, a value of 3 gives
    // 0.25.
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        Log::Debug("Slider::SetNormalizedValue: not a number, value kept");
        return;
    }
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        Log::Debug("Slider::SetRange: not a number, range kept");
        return;
    }
    // std::clamp requires its lower bound not to exceed the upper.
    if (min > max) std::swap(min, max);
    minValue = min;
    maxValue = max;
    SetValue(value);
    // SetValue redraws only when the value changes, but the fraction can change alone: 5 is 0.5 of
    // 0..10 and 0.25 of 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers = on;
    SetValue(value);
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both x anchors meet at the fraction, so the handle moves without stretching; the y
        // anchors keep their layout.
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // Measure along the fill area (the fill's parent) when there is one.
    const RectTransform* area = nullptr;
    // The fill's own width follows the value, so measuring along it would shift the scale during a
    // drag.
    if (RectTransform* fill = fillRect.Get()) area = fill->ParentRect();
    if (!area) area = KindCast<RectTransform>(&GetTransform());
    if (!area) return;
    UiRect r = area->LocalRect();
    if (r.width <= 0.0f) return;
    Vec2 local = area->ScreenToLocal(screenPoint);
    // Subtracting the left edge allows for any pivot: with r.x = -100 and width 200, a local x of
    // 50 gives 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // The handle follows the finger from the first movement.
    eventData.useDragThreshold = false;
    SetFromPointer(eventData.position);
}

// Nothing to store here, since OnDrag uses the absolute pointer position.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked again because the slider may be switched off in the middle of a drag.
    if (!IsInteractable()) return;
    SetFromPointer(eventData.position);
}

}  // namespace petri::engine
