#pragma once
// Base of every drawable UI widget: colour, hit-test switch and the rectangle it fills.

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

class RectTransform;
class Canvas;

/// Something drawn in its object's rectangle. The drawn colour is `Color` times the
/// widget's press tint (set by a Button or Toggle) times the opacity of the canvas groups
/// above it. A graphic with RaycastTarget set takes part in pointer hit tests whatever
/// its own alpha, so an invisible image can still be a touch area. Colour and fade tweens
/// drive `Color`.
class Graphic : public Component, public IColorTarget {
    PETRI_COMPONENT_KIND(Graphic, Component, kind::Graphic)
    void Awake() override;

    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { Change(color, value); }
    /// Whether pointer hit tests see this graphic (default true).
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// Multiplier a selectable applies for its normal, pressed and disabled looks; kept
    /// apart from the colour so tweens and tints never overwrite each other.
    Color Tint() const { return tint; }
    void SetTint(const Color& value) { Change(tint, value); }

    /// The object's RectTransform, or null when the object has a plain Transform.
    RectTransform* GetRectTransform() const;
    /// The root canvas, or null.
    Canvas* GetCanvas() const;
    /// Colour as drawn: colour x tint x group opacity.
    Color DrawnColor() const;
    /// True when the graphic is active, enabled, on a rectangle and not hidden by a
    /// fully transparent canvas group: it is drawn and may be hit.
    bool IsShown() const;

protected:
    /// Sets a value the widget is drawn with; a real change marks the UI as changed.
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        MarkUiChanged();
    }

private:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
};

}  // namespace petri::engine
