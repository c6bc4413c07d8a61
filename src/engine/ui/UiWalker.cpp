#include "engine/ui/UiWalker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace petri::engine {
namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(Transform& node, UiWalkState state,
          const std::function<void(Graphic&, const UiWalkState&)>& visit, int& depth) {
    GameObject& object = node.GetGameObject();
    if (!object.IsActiveSelf() || object.IsBeingDestroyed()) return;

    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (component->IsBeingDestroyed() || !component->IsEnabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            if (group->IgnoreParentGroups()) {
                state.alpha = 1.0f;
                state.blocksRaycasts = true;
                state.interactable = true;
            }
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            state.interactable = state.interactable && group->Interactable();
        }
    }
    for (const auto& c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || graphic->IsBeingDestroyed() || !graphic->IsEnabled()) continue;
        if (!graphic->GetRectTransform()) continue;
        state.depth = depth++;
        visit(*graphic, state);
    }
    // The mask clips what is below it, not its own graphic.
    if (auto* rect = dynamic_cast<RectTransform*>(&node)) {
        if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->IsEnabled()) {
            UiRect r = rect->ScreenRect();
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        }
    }
    for (Transform* child : node.Children()) Walk(*child, state, visit, depth);
}

}  // namespace

void WalkCanvas(const Canvas& canvas,
                const std::function<void(Graphic&, const UiWalkState&)>& visit) {
    int depth = 0;
    Walk(canvas.GetTransform(), UiWalkState{}, visit, depth);
}

}  // namespace petri::engine
