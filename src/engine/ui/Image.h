#pragma once
// A coloured rectangle, rounded rectangle or circle, optionally only partly filled.

#include <string>

#include "engine/ui/Graphic.h"

namespace petri::engine {

/// A solid-colour shape filling its rectangle; bars use the fill amount. The renderer
/// reads everything it needs from the draw list (UiDrawList).
class Image : public Graphic {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle };
    /// Simple draws the whole shape; Filled draws the part given by FillAmount.
    enum class Type { Simple, Filled };
    /// Direction a filled image grows in: from the left, from the bottom, or clockwise
    /// from the top.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Shape GetShape() const { return shape; }
    void SetShape(Shape value) { Change(shape, value); }
    /// Corner radius of a rounded rectangle, canvas units (>= 0).
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float radius) { Change(cornerRadius, radius < 0 ? 0.0f : radius); }

    Type GetType() const { return type; }
    void SetType(Type value) { Change(type, value); }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { Change(fillMethod, value); }
    /// 0..1, clamped (NaN reads as 0). Setting it also makes the image Filled, so a bar
    /// shows its value however it was created.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    /// Optional name of a packaged picture drawn tinted by the colour; empty for none.
    const std::string& SpriteName() const { return spriteName; }
    void SetSpriteName(std::string name) { Change(spriteName, std::move(name)); }

private:
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    std::string spriteName;
};

}  // namespace petri::engine
