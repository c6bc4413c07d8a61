/*
 * Keeps a process-wide list of enabled raycasters and hit-tests one canvas at a time. Enabling
 * adds a raycaster to the list and disabling removes it, so both calls must stay paired. A test
 * walks the canvas, filters each graphic by the walker's state and appends the hits in reverse.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiWalker.h"

namespace petri::engine {
namespace {
std::vector<GraphicRaycaster*>& Registry() {
    static std::vector<GraphicRaycaster*> list;
    return list;
}
}  // namespace

void GraphicRaycaster::OnEnable() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void GraphicRaycaster::OnDisable() { std::erase(Registry(), this); }

const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() { return Registry(); }

Canvas* GraphicRaycaster::GetCanvas() const { return GetGameObject().GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) const {
    // The canvas is looked up afresh on each call; a missing or disabled one leaves the results
    // untouched.
    const Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled()) return;
    const Vec2 point = eventData.position;
    // Hits gather in draw order in a local list, so reversing them cannot disturb entries already
    // in `results`: drawn A, B, C is appended as C, B, A.
    std::vector<RaycastResult> hits;
    WalkCanvas(*canvas, [&](Graphic& g, const UiWalkState& s) {
        if (!g.RaycastTarget() || !s.blocksRaycasts || s.alpha <= 0.0f) return;
        if (s.clipped && !s.clip.Contains(point)) return;
        if (!s.Contains(point)) return;
        hits.push_back({&g.GetGameObject(), &g, canvas->SortingOrder(), s.depth});
    });
    // Drawn last is on top.
    results.insert(results.end(), hits.rbegin(), hits.rend());
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vec2 screenPoint) const {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    Raycast(data, results);
    return results;
}

}  // namespace petri::engine
