/*
 * Builds ready-made UI widgets as trees of GameObjects, placed in their parents by UiPlace values.
 * A static UiPlace helper works out anchors, pivot, position and size, Make creates the object and
 * applies them, and the builder then adds components and children and returns a pointer to the
 * main one. Larger widgets are put together from the smaller builders, such as Rect, Panel and
 * Label. Nothing is kept between calls, and the order in which a builder creates children fixes
 * their indices, so it must not be changed lightly.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace petri::engine {

UiPlace UiPlace::At(float x, float y, float w, float h) {
    UiPlace p;
    p.position = {x, y};
    p.size = {w, h};
    return p;
}

UiPlace UiPlace::TopLeft(float x, float y, float w, float h) {
    UiPlace p;
    p.anchorMin = p.anchorMax = {0.0f, 1.0f};
    p.pivot = {0.0f, 1.0f};
    // Canvas y grows upwards, so the downward distance is negated: TopLeft(20, 30, w, h) gives the
    // position (20, -30).
    p.position = {x, -y};
    p.size = {w, h};
    return p;
}

UiPlace UiPlace::Fill(float left, float bottom, float right, float top) {
    UiPlace p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 0.5f};
    // With stretched anchors the size is added to the parent's, so margins count negatively, and
    // the centre moves by half their difference. Fill(10, 0, 30, 0) in a parent 200 wide gives
    // size.x = -40 and position.x = -10: the width is 160, the centre lies at 90, and the
    // rectangle runs from 10 to 170.
    p.size = {-(left + right), -(bottom + top)};
    p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return p;
}

UiPlace UiPlace::TopRow(float y, float h) {
    UiPlace p;
    p.anchorMin = {0.0f, 1.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.pivot = {0.5f, 1.0f};
    p.position = {0.0f, -y};
    // A width of zero means exactly the parent's, because the anchors already span it; the height
    // is absolute, as both anchors share y = 1.
    p.size = {0.0f, h};
    return p;
}

void UiPlace::ApplyTo(RectTransform& rect) const {
    // Anchors and pivot come first because the size delta and the anchored position are measured
    // against them.
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

namespace {

// Create<RectTransform> gives the object a RectTransform as its transform, which is what makes the
// unchecked cast here, and the same casts in the builders below, valid.
GameObject* Make(Transform& parent, const std::string& name, const UiPlace& place) {
    GameObject* object = GameObject::Create<RectTransform>(name, &parent);
    place.ApplyTo(static_cast<RectTransform&>(object->GetTransform()));
    return object;
}

Text* LabelIn(GameObject& owner, const std::string& text, int fontSize, Color color) {
    Text* label = UiFactory::Label(owner.GetTransform(), "Text", text, UiPlace::Fill(), fontSize);
    label->SetColor(color);
    return label;
}

}  // namespace

Canvas* UiFactory::ScreenCanvas(const std::string& name, float matchWidthOrHeight,
                                Transform* parent) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
    auto* canvas = object->AddComponent<Canvas>();
    object->AddComponent<GraphicRaycaster>();
    return canvas;
}

RectTransform* UiFactory::Rect(Transform& parent, const std::string& name, const UiPlace& place) {
    return static_cast<RectTransform*>(&Make(parent, name, place)->GetTransform());
}

Image* UiFactory::Panel(Transform& parent, const std::string& name, const UiPlace& place,
                        Color color) {
    auto* image = Make(parent, name, place)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Image* UiFactory::Bar(Transform& parent, const std::string& name, const UiPlace& place, Color color,
                      float fill) {
    Image* bar = Panel(parent, name, place, color);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(fill);
    bar->SetRaycastTarget(false);
    return bar;
}

Text* UiFactory::Label(Transform& parent, const std::string& name, const std::string& text,
                       const UiPlace& place, int fontSize, TextAnchor alignment) {
    auto* label = Make(parent, name, place)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

Text* UiFactory::TintedLabel(Transform& parent, const std::string& name, const std::string& text,
                             const UiPlace& place, int fontSize, Color color,
                             TextAnchor alignment) {
    Text* label = Label(parent, name, text, place, fontSize, alignment);
    label->SetColor(color);
    return label;
}

// Inside this class the plain name Button means this static method, so the component type has to
// be written engine::Button; Toggle, Slider and InputField need the same.
engine::Button* UiFactory::Button(Transform& parent, const std::string& name,
                                  const std::string& label, const UiPlace& place, Color color) {
    GameObject* object = Make(parent, name, place);
    object->AddComponent<Image>()->SetColor(color);
    auto* button = object->AddComponent<engine::Button>();
    // The label takes no hits, so a press on the caption reaches the Image on the button's own
    // object.
    LabelIn(*object, label, 40, Color::Black());
    return button;
}

engine::Toggle* UiFactory::Toggle(Transform& parent, const std::string& name,
                                  const std::string& label, const UiPlace& place, bool isOn) {
    GameObject* object = Make(parent, name, place);
    object->AddComponent<Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    // Created before the label so that it stays child 0. The margins leave a rim of background: a
    // 60 x 60 box gets a 44 x 44 mark.
    Image* check = Panel(object->GetTransform(), "Checkmark", UiPlace::Fill(8, 8, 8, 8),
                         Color(0.2f, 0.6f, 0.3f, 1.0f));
    check->SetRaycastTarget(false);
    Text* text = UiFactory::Label(object->GetTransform(), "Label", label, UiPlace::Fill(), 40,
                                  TextAnchor::MiddleLeft);
    // The label sits to the right of the box.
    auto& rect = static_cast<RectTransform&>(text->GetTransform());
    // Replaces the Fill placement given above. Both x anchors lie on the box's right edge and the
    // pivot is the label's left edge, so beside a box 60 wide the label runs from 76 to 476. The y
    // anchors 0 and 1 with a zero delta keep it as high as the box.
    rect.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.0f, 0.5f});
    rect.SetSizeDelta({400.0f, 0.0f});
    rect.SetAnchoredPosition({16.0f, 0.0f});
    toggle->SetCheckGraphic(check);
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

engine::Slider* UiFactory::Slider(Transform& parent, const std::string& name, const UiPlace& place,
                                  float value) {
    GameObject* object = Make(parent, name, place);
    Panel(object->GetTransform(), "Background", UiPlace::Fill(), Color(0.3f, 0.3f, 0.3f, 1.0f));
    RectTransform* fillArea = Rect(object->GetTransform(), "Fill Area", UiPlace::Fill());
    Image* fill = Panel(*fillArea, "Fill", UiPlace::Fill(), Color(0.4f, 0.7f, 1.0f, 1.0f));
    fill->SetRaycastTarget(false);
    RectTransform* handleArea = Rect(object->GetTransform(), "Handle Slide Area", UiPlace::Fill());
    Image* handle = Panel(*handleArea, "Handle", UiPlace::At(0, 0, 40, 0));
    handle->SetShape(Image::Shape::Circle);
    handle->SetRaycastTarget(false);
    auto& handleRect = static_cast<RectTransform&>(handle->GetTransform());
    // Puts the handle at the left edge and stretches it vertically: the size (40, 0) from At now
    // means 40 wide with nothing added to the full height.
    handleRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    auto* slider = object->AddComponent<engine::Slider>();
    slider->SetFillRect(static_cast<RectTransform*>(&fill->GetTransform()));
    slider->SetHandleRect(&handleRect);
    slider->SetTargetGraphic(handle);
    slider->SetValueWithoutNotify(value);
    return slider;
}

engine::InputField* UiFactory::InputField(Transform& parent, const std::string& name,
                                          const UiPlace& place, const std::string& placeholder) {
    GameObject* object = Make(parent, name, place);
    object->AddComponent<Image>();
    Text* hint = Label(object->GetTransform(), "Placeholder", placeholder,
                       UiPlace::Fill(12, 6, 12, 6), 40, TextAnchor::MiddleLeft);
    hint->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    Text* text = Label(object->GetTransform(), "Text", "", UiPlace::Fill(12, 6, 12, 6), 40,
                       TextAnchor::MiddleLeft);
    text->SetColor(Color::Black());
    auto* field = object->AddComponent<engine::InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

ScrollRect* UiFactory::ScrollView(Transform& parent, const std::string& name, const UiPlace& place,
                                  float contentHeight) {
    GameObject* object = Make(parent, name, place);
    // A clear image makes the whole view a touch area, also between rows.
    object->AddComponent<Image>()->SetColor(Color::Clear());
    object->AddComponent<RectMask2D>();
    // The content hangs from the top edge of the view, so a contentHeight larger than the view's
    // runs out below it, where the mask cuts it off.
    RectTransform* content =
        Rect(object->GetTransform(), "Content", UiPlace::TopRow(0, contentHeight));
    auto* scroll = object->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    return scroll;
}

RectTransform* UiFactory::BarRow(Transform& parent, const std::string& name,
                                 const std::string& title, const UiPlace& place, float fill,
                                 Color barColor) {
    RectTransform* row = Rect(parent, name, place);
    // Turns fractions of the row into a placement: Fill() supplies zero size and position, so the
    // anchors alone decide the rectangle. In a 500 x 100 row the title covers x 0 to 200, the
    // value 200 to 300 and the bar 310 to 500, between y 30 and 70.
    auto span = [](float from, float to, float bottom, float top) {
        UiPlace p = UiPlace::Fill();
        p.anchorMin = {from, bottom};
        p.anchorMax = {to, top};
        return p;
    };
    Label(*row, "Title", title, span(0.0f, 0.4f, 0.0f, 1.0f), 36, TextAnchor::MiddleLeft);
    Label(*row, "Value", "", span(0.4f, 0.6f, 0.0f, 1.0f), 36, TextAnchor::MiddleRight);
    Bar(*row, "Bar", span(0.62f, 1.0f, 0.3f, 0.7f), barColor, fill);
    return row;
}

GridLayoutGroup* UiFactory::Grid(Transform& parent, const std::string& name, const UiPlace& place,
                                 int columns, Vec2 cell, Vec2 spacing, float paddingLeft) {
    GameObject* object = Make(parent, name, place);
    auto* grid = object->AddComponent<GridLayoutGroup>();
    grid->SetColumnCount(columns);
    grid->SetCellSize(cell);
    grid->SetSpacing(spacing);
    grid->SetPaddingLeft(paddingLeft);
    // Runs after the settings so that it uses them. Children added later are placed by the
    // LayoutAll passes that UiSystem runs when the UI has changed.
    grid->LayoutNow();
    return grid;
}

}  // namespace petri::engine
