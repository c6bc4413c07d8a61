#pragma once
// Short builders for the usual widgets, so scene builders stay readable.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace petri::engine {

class Button;
class Canvas;
class Image;
class InputField;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Slider;
class Toggle;

/// Where a new widget sits in its parent: anchors, pivot, anchored position and size,
/// in canvas units. The helpers cover the common cases.
struct UiPlace {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f};
    /// Size delta: the full size for point anchors, the growth beyond the anchors' span
    /// for stretched ones.
    Vec2 size{100.0f, 100.0f};

    /// Centred on the parent's centre, offset by (x, y), w x h.
    static UiPlace At(float x, float y, float w, float h);
    /// Top-left corner at (x, -y) from the parent's top-left corner (y grows downwards),
    /// w x h.
    static UiPlace TopLeft(float x, float y, float w, float h);
    /// Filling the parent, inset by the four margins.
    static UiPlace Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Full parent width, `h` high, top edge `y` below the parent's top.
    static UiPlace TopRow(float y, float h);

    /// Applies to an existing rectangle.
    void ApplyTo(RectTransform& rect) const;
};

/// Widget builders. Each makes a GameObject with a RectTransform under `parent` (which
/// should be a RectTransform), gives it the components and children listed, and returns
/// the main component. Children are in the order given, so rows can be addressed by index.
class UiFactory {
public:
    /// A screen canvas: Canvas, CanvasScaler (1080 x 1920, match 0..1), GraphicRaycaster.
    static Canvas* ScreenCanvas(const std::string& name, float matchWidthOrHeight = 0.0f,
                                Transform* parent = nullptr);
    /// A bare rectangle (a row, a container).
    static RectTransform* Rect(Transform& parent, const std::string& name, const UiPlace& place);
    /// A coloured rectangle.
    static Image* Panel(Transform& parent, const std::string& name, const UiPlace& place,
                        Color color = Color::White());
    /// A horizontal bar filled from the left to `fill` (0..1).
    static Image* Bar(Transform& parent, const std::string& name, const UiPlace& place, Color color,
                      float fill);
    /// A label. Labels do not take hits by default, so they never hide what is below.
    static Text* Label(Transform& parent, const std::string& name, const std::string& text,
                       const UiPlace& place, int fontSize = 40,
                       TextAnchor alignment = TextAnchor::MiddleCenter);
    /// A label in `color`, set from the left unless told otherwise (panel captions and rows).
    static Text* TintedLabel(Transform& parent, const std::string& name, const std::string& text,
                             const UiPlace& place, int fontSize, Color color,
                             TextAnchor alignment = TextAnchor::MiddleLeft);
    /// A button: Image + Button; child 0 "Text" is the label filling the button.
    static engine::Button* Button(Transform& parent, const std::string& name,
                                  const std::string& label, const UiPlace& place,
                                  Color color = Color::White());
    /// A toggle: background Image + Toggle; child 0 "Checkmark" (shown while on),
    /// child 1 "Label".
    static engine::Toggle* Toggle(Transform& parent, const std::string& name,
                                  const std::string& label, const UiPlace& place,
                                  bool isOn = false);
    /// A slider 0..1: child 0 "Background", child 1 "Fill Area" (child "Fill"), child 2
    /// "Handle Slide Area" (child "Handle"). Further children (a value label) go after.
    static engine::Slider* Slider(Transform& parent, const std::string& name, const UiPlace& place,
                                  float value = 0.0f);
    /// An input field: background Image + InputField; child 0 "Placeholder", child 1 "Text".
    static engine::InputField* InputField(Transform& parent, const std::string& name,
                                          const UiPlace& place,
                                          const std::string& placeholder = "");
    /// A vertical scroll view: ScrollRect + RectMask2D + Image (the touch area); child 0
    /// "Content", anchored to the top, full width, `contentHeight` high.
    static ScrollRect* ScrollView(Transform& parent, const std::string& name, const UiPlace& place,
                                  float contentHeight);
    /// A row of a trait list: child 0 "Title" (label, left 40%), child 1 "Value" (label,
    /// the next 20%), child 2 "Bar" (a bar filled to `fill`, the right 38%).
    static RectTransform* BarRow(Transform& parent, const std::string& name,
                                 const std::string& title, const UiPlace& place, float fill = 0.0f,
                                 Color barColor = Color(0.4f, 0.8f, 0.5f, 1.0f));
    /// A grid container with `columns` columns of `cell`-sized cells.
    static GridLayoutGroup* Grid(Transform& parent, const std::string& name, const UiPlace& place,
                                 int columns, Vec2 cell, Vec2 spacing = Vec2(0.0f),
                                 float paddingLeft = 0.0f);
};

}  // namespace petri::engine
