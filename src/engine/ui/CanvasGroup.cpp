/*
 * Clamps a group's opacity and folds the enabled groups from an object up to its root into one
 * Effect, multiplying alphas and letting one false switch turn the result false.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace petri::engine {

void CanvasGroup::SetAlpha(float value) {
    // std::clamp would let NaN through, and NaN never equals the stored alpha.
    const float next = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (next == alpha) return;
    alpha = next;
    MarkUiChanged();
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        // Every selectable asks this every frame: read the components in place.
        for (const auto& c : t->GetGameObject().Components()) {
            CanvasGroup* g = KindCast<CanvasGroup>(c.get());
            if (!g || g->IsBeingDestroyed() || !g->IsEnabled()) continue;
            e.alpha *= g->alpha;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            e.interactable = e.interactable && g->interactable;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the whole component list, so every enabled group on the stopping object
        // still counts.
        if (stop) break;
    }
    return e;
}

}  // namespace petri::engine
