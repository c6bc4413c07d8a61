#pragma once
// Watches the designer's scrolling list of rows for drags, so that a finger moving the
// list is never taken for a press on one of its rows or triggers.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace petri::engine {
class ScrollRect;
}

namespace petri {

class ScrollController : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    // ---- fields, in declaration order ----
    /// The scroll view on the same object.
    engine::Handle<engine::ScrollRect> scrollview;
    /// Pointer position (screen pixels) where the last drag began.
    engine::Vec3 startPos{0.0f};
    /// A drag is in progress.
    bool scroll = false;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    /// True while the list is being dragged.
    bool GetScrollState() const { return scroll; }
};

}  // namespace petri
