/*
 * Times how long a row is held and opens its help text in the designer panel. The pointer events
 * start and end the hold, and CheckPress counts it frame by frame. The onTime flag lets one press
 * open the help once only.
 */
#include "designer/ItemDetail.h"

#include "designer/ScrollController.h"
#include "designer/UnitCreatingPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"
#include "library/LibraryManager.h"

namespace petri {

void ItemDetail::CheckPress() {
    if (!isPress || onTime) return;
    // A drag pauses the count without clearing it: after 0.2 s held, 0.1 s more is needed once the
    // list is still.
    if (scroll && scroll->GetScrollState()) return;
    currentTime += engine::Time::DeltaTime();
    if (currentTime < interval) return;
    onTime = true;
    currentTime = 0.0f;
    if (scroll) {
        if (auto* view = scroll->GetGameObject().GetComponent<engine::ScrollRect>())
            view->SetVertical(false);
    }
    OnPress();
}

void ItemDetail::OnPress() {
    LibraryManager* library = LibraryManager::Instance;
    engine::GameObject* panelObject = library ? library->CreatingPanel.Get() : nullptr;
    // The panel is looked up at each press, through the library, and may be absent.
    UnitCreatingPanel* panel =
        panelObject ? panelObject->GetComponent<UnitCreatingPanel>() : nullptr;
    if (!panel) {
        engine::Log::Debug("ItemDetail: no designer panel to show the help in");
        return;
    }
    panel->ShowItemDetail(LGKey);
}

void ItemDetail::OnPointerDown(engine::PointerEventData&) {
    isPress = true;
    onTime = false;
    currentTime = 0.0f;
}

void ItemDetail::OnPointerUp(engine::PointerEventData&) { EndPress(); }

void ItemDetail::OnPointerExit(engine::PointerEventData&) { EndPress(); }

void ItemDetail::EndPress() {
    isPress = false;
    onTime = false;
    currentTime = 0.0f;
}

}  // namespace petri
