#pragma once
// Shared behaviour of widgets the player can press: interactable switch and press look.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace petri::engine {

/// Base of Button, Toggle, Slider and InputField. Tracks whether the pointer holds it and
/// tints its target graphic (by default the graphic on its own object): white normally,
/// darker while pressed, grey and half transparent while not interactable.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler,
                   public IPointerEnterHandler {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The widget's own switch (default true).
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, active, enabled and not switched off by a canvas group.
    bool IsInteractable() const;

    /// The graphic that shows the press look (not owned; null for none).
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    /// True between a press on this widget and its release.
    bool IsPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    /// Tint factors for the three looks.
    static constexpr Color kNormalTint{1, 1, 1, 1};
    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// Re-applies the tint. The UI system does it for every widget each frame, so a
    /// canvas group switching interactable shows at once.
    void RefreshLook();
    /// RefreshLook on every enabled widget (the UI system's per-frame pass).
    static void RefreshAll();

private:
    Handle<Graphic> targetGraphic;
    bool interactable = true;
    bool pressed = false;
    bool hovered = false;
};

}  // namespace petri::engine
