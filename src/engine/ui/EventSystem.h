#pragma once
// Turns the frame's touches into pointer events on UI objects.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace petri::engine {

class InputField;
class RectTransform;
struct UiRect;

/// Owned by the UiSystem; game code reaches it through `EventSystem::Current()`.
///
/// For each touch of the frame (the mouse's left button counts as touch 0 where there is
/// no touch screen) it tests the screen canvases topmost first and sends:
/// - down: to the first object from the topmost hit upwards with a down handler; the
///   press then belongs to it (or to the click handler above the hit when none);
/// - begin-drag, drag, end-drag: to the first object upwards with a drag handler, once
///   the pointer has moved DragThreshold pixels (or at once when the down handler cleared
///   useDragThreshold). A press that has become a drag never clicks; when another object
///   takes the drag, the pressed object gets its up event at once;
/// - up: to the pressed object, and click when the release is over the same click
///   handler and no drag took over;
/// - enter and exit as the pointer moves between objects; lifting a finger exits;
/// - scroll: mouse wheel steps to the first object with a scroll handler under the mouse.
/// A press anywhere also ends the edit of a focused input field outside the press.
class EventSystem {
public:
    /// The event system of the live UiSystem, or null when none is installed.
    static EventSystem* Current();

    /// Every hit under the pointer over all screen canvases that have a raycaster,
    /// topmost first (higher sorting order first). Under a raw image that forwards
    /// pointers, the hits of the canvas drawn into its texture come just above the image's
    /// own. `results` is cleared first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    /// Where the player sees `rect` on screen, in pixels: its screen rectangle on a screen
    /// canvas; on a canvas drawn into a texture, its place inside the first active raw
    /// image that shows that texture and forwards pointers. Null when it is not shown.
    static std::optional<UiRect> ShownRect(const RectTransform& rect);
    /// Convenience: the same for a bare screen point.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;

    /// Pixels a press must move before it becomes a drag (default 10).
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }

    /// True while pointer `pointerId` is down over an object of the UI.
    bool IsPointerOverUi(int pointerId = 0) const;
    /// The record of a pointer that is down, or null.
    const PointerEventData* Pointer(int pointerId) const;

    /// Runs one frame of event processing from Input (the UiSystem calls it).
    void Process();
    /// Forgets every pointer (scene change).
    void Reset();

private:
    void ForwardThroughRawImages(const PointerEventData& eventData,
                                 std::vector<RaycastResult>& results) const;

    void Press(PointerEventData& p);
    void Move(PointerEventData& p);
    void Release(PointerEventData& p, bool canceled);
    void UpdateHover(PointerEventData& p, GameObject* newEnter);
    void Raycast(PointerEventData& p) const;
    void ProcessWheel();

    std::map<int, PointerEventData> pointers;
    float dragThreshold = 10.0f;
    // Last click, for click counting.
    Handle<GameObject> lastClickObject;
    double lastClickTime = -1.0;
    int lastClickCount = 0;
};

}  // namespace petri::engine
