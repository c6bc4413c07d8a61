#pragma once
// A row of the designer that explains itself: pressing and holding it opens the help
// overlay with the row's text. A drag of the list the row sits in never counts as a hold.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace petri {

class ScrollController;

class ItemDetail : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
public:
    // ---- fields, in declaration order ----
    /// The row is being pressed.
    bool isPress = false;
    /// Language key of the row's help text.
    std::string LGKey;
    /// Hold time in seconds that opens the help text.
    float interval = 0.3f;
    /// Seconds held so far.
    float currentTime = 0.0f;
    /// The help text has opened for this press; cleared when the press ends.
    bool onTime = false;
    /// The list the row sits in.
    engine::Handle<ScrollController> scroll;

    /// Counts the hold each frame.
    void Update() override { CheckPress(); }

    /// Adds the frame time while the row is held and the list is still; opens the help
    /// once the hold reaches `interval`.
    void CheckPress();
    /// Stops the list and asks the designer to show this row's help text.
    void OnPress();

    /// A new press starts a new hold.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Lifting or sliding off the row ends the hold and lets the next press open the help.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void EndPress();
};

}  // namespace petri
