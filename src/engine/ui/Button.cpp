/*
 * Both click paths stop when the button is not interactable, and only a pointer click marks its
 * event data as used.
 */
#include "engine/ui/Button.h"

namespace petri::engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    eventData.used = true;
    onClick.Invoke();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace petri::engine
