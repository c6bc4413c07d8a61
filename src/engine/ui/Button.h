#pragma once
// A widget that runs its listeners when the player clicks it.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace petri::engine {

/// Runs `onClick` when a press and release land on it without turning into a drag,
/// and only while it is interactable.
///
///     button->onClick.AddListener([this] { Event_Click_Start(); });
class Button : public Selectable, public IPointerClickHandler {
public:
    /// Listeners run in the order added, on the main thread, inside the event pass.
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// Clicks it from code (automation), with the same interactable rule.
    void Press();
};

}  // namespace petri::engine
