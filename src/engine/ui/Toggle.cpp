#include "engine/ui/Toggle.h"

namespace petri::engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowCheck();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    ShowCheck();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    checkGraphic = graphic;
    ShowCheck();
}

void Toggle::ShowCheck() {
    // The check mark is hidden by switching the graphic off, not its object, so children
    // of the mark and tweens on its colour are left alone.
    if (Graphic* g = checkGraphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    eventData.used = true;
    SetIsOn(!isOn);
}

}  // namespace petri::engine
