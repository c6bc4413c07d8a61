#pragma once
// Finds every UI object of one canvas under a screen point.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace petri::engine {

class Canvas;

/// On a Canvas object: hit tests of that canvas's graphics. A graphic is hit when it is
/// shown (active, enabled, not in a fully transparent group), is a raycast target, is not
/// in a group that stops raycasts, lies inside every RectMask2D above it, and contains
/// the point. Only canvases with a raycaster receive pointer events.
class GraphicRaycaster : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Every hit under `screenPoint` (pixels, origin bottom-left), topmost first. The
    /// results' pointers are valid for the current call only.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    /// Same, appending to `results` (which is not cleared).
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    /// The canvas on this object, or null.
    Canvas* GetCanvas() const;

    /// Enabled raycasters of the scene (engine internal).
    static const std::vector<GraphicRaycaster*>& All();
};

}  // namespace petri::engine
