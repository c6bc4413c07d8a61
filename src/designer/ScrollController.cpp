/*
 * Raises a flag with the first drag event and lowers it when the drag ends; beginning a drag only
 * notes the position, so the flag is still down then.
 */
#include "designer/ScrollController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace petri {

void ScrollController::Awake() {
    scrollview = GetGameObject().GetComponent<engine::ScrollRect>();
    scroll = false;
}

void ScrollController::OnBeginDrag(engine::PointerEventData& eventData) {
    startPos = engine::Vec3(eventData.position, 0.0f);
}

void ScrollController::OnDrag(engine::PointerEventData&) { scroll = true; }

void ScrollController::OnEndDrag(engine::PointerEventData&) { scroll = false; }

}  // namespace petri
