#pragma once
// An on/off widget that tells its listeners when it changes.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace petri::engine {

/// A click flips it. `SetIsOn` from code raises `onValueChanged` too when the value
/// changes, so code that turns a toggle off runs the same steps a player's click would.
/// The optional check mark graphic is shown only while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Called with the new value after every change.
    UiEvent<bool> onValueChanged;

    void Awake() override;

    bool IsOn() const { return isOn; }
    /// Sets the value; listeners run only when it changed.
    void SetIsOn(bool value);
    /// Sets the value without running listeners (set-up code).
    void SetIsOnWithoutNotify(bool value);

    /// The graphic shown while on (not owned; usually a child image).
    Graphic* CheckGraphic() const { return checkGraphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowCheck();
    bool isOn = false;
    Handle<Graphic> checkGraphic;
};

}  // namespace petri::engine
