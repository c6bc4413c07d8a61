#include "engine/ui/CanvasModelFinder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace petri::engine {

void CanvasModelFinder::Find(Walk how) {
    models.clear();
    inCanvas.clear();
    MeshRenderer::All();  // brings every renderer's list place up to date
    ++calls;
    bool upward = how == Walk::Up;
    if (how == Walk::Cheaper) upward = (upSteps < downSteps) != (calls % kRemeasureFrames == 0);
    if (upward)
        upSteps = FindUpward();
    else
        downSteps = FindDownward();
    lastWalk = upward ? Walk::Up : Walk::Down;
    // In the renderers' own order, as the cameras see them.
    std::stable_sort(models.begin(), models.end(), [](const auto& a, const auto& b) {
        return a.first->ListIndex() < b.first->ListIndex();
    });
}

std::size_t CanvasModelFinder::FindDownward() {
    std::size_t steps = 0;
    // A canvas below another draws the models below it, so the walk leaves its part to
    // its own turn.
    for (const Canvas* canvas : Canvas::All()) {
        if (canvas->IsBeingDestroyed()) continue;
        if (!canvas->GetGameObject().IsActiveInHierarchy()) continue;
        walk.assign(1, &canvas->GetTransform());
        while (!walk.empty()) {
            const Transform* t = walk.back();
            walk.pop_back();
            ++steps;
            const GameObject& go = t->GetGameObject();
            // Only children of active objects are walked, so the object's own switch says
            // whether it is active in the hierarchy.
            if (!go.IsActiveSelf()) continue;
            if (t != &canvas->GetTransform() && go.GetComponent<Canvas>()) continue;
            for (const auto& c : go.Components())
                if (const auto* r = KindCast<MeshRenderer>(c.get()); r && r->ListIndex() >= 0) {
                    models.emplace_back(r, canvas);
                    inCanvas.insert(r);
                }
            for (const Transform* child : t->Children()) walk.push_back(child);
        }
    }
    return steps;
}

std::size_t CanvasModelFinder::FindUpward() {
    std::size_t steps = 0;
    const std::vector<Canvas*>& canvases = Canvas::All();
    if (canvases.empty()) return 0;
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r || r->ListIndex() < 0) continue;
        // The nearest object above (or at) the renderer with a canvas is the one whose
        // walk would reach it; every object up to the root must be active.
        const Canvas* nearest = nullptr;
        bool active = true;
        for (const Transform* t = &r->GetTransform(); t; t = t->Parent()) {
            ++steps;
            const GameObject& go = t->GetGameObject();
            if (!go.IsActiveSelf()) {
                active = false;
                break;
            }
            if (!nearest) nearest = go.GetComponent<Canvas>();
        }
        if (!active || !nearest || nearest->IsBeingDestroyed()) continue;
        if (std::find(canvases.begin(), canvases.end(), nearest) == canvases.end()) continue;
        models.emplace_back(r, nearest);
        inCanvas.insert(r);
    }
    return steps;
}

}  // namespace petri::engine
