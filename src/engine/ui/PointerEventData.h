#pragma once
// What the event system knows about one pointer (a finger, or the mouse as touch 0).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {

class Graphic;

/// One hit of a pointer test: the object whose graphic is under the point.
struct RaycastResult {
    GameObject* gameObject = nullptr;  ///< valid for the current call only
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  ///< the canvas's sorting order
    int depth = 0;         ///< draw position within the canvas; higher is on top
};

/// The pointer record passed to every handler. Positions are screen pixels (origin
/// bottom-left, y up). Handles read null once their objects are destroyed.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};
    /// Movement since the last event of this pointer.
    Vec2 delta{0.0f};
    /// Where the pointer went down.
    Vec2 pressPosition{0.0f};
    /// The topmost hit under the pointer now.
    RaycastResult pointerCurrentRaycast;
    /// The topmost hit when the pointer went down.
    Handle<GameObject> rawPointerPress;
    /// The object that took the press (its down handler), or the click handler above the
    /// hit when there was no down handler.
    Handle<GameObject> pointerPress;
    /// The object that takes drag events, if any.
    Handle<GameObject> pointerDrag;
    /// The object currently under the pointer (deepest hit object).
    Handle<GameObject> pointerEnter;
    /// The press may still become a click (cleared when a drag takes over).
    bool eligibleForClick = false;
    /// A drag is in progress.
    bool dragging = false;
    /// When false (set it in a down handler) dragging begins at the first movement
    /// instead of after the drag threshold.
    bool useDragThreshold = true;
    /// Wheel steps of this frame (scroll events only; y positive away from the user).
    Vec2 scrollDelta{0.0f};
    /// Consecutive clicks within a short time on the same object.
    int clickCount = 0;
    /// Set by a handler to say it took the event (informational; delivery stops at the
    /// first object with a handler either way).
    bool used = false;
};

}  // namespace petri::engine
