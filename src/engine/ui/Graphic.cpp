/*
 * Combines a widget's own colour and state with the CanvasGroup effect, walked afresh on each
 * call, to tell how and whether it is drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {

void Graphic::Awake() {
    if (!GetRectTransform())
        Log::Debug("UI graphic on '" + GetGameObject().GetName() +
                   "' has no RectTransform and is not drawn");
}

RectTransform* Graphic::GetRectTransform() const {
    return KindCast<RectTransform>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    RectTransform* rect = GetRectTransform();
    return rect ? rect->GetCanvas() : nullptr;
}

Color Graphic::DrawnColor() const {
    float groupAlpha = CanvasGroup::EffectOn(GetGameObject()).alpha;
    // Alpha 0.8 with tint alpha 0.5 under a group at 0.5 is drawn at 0.2.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::IsShown() const {
    if (!IsActiveAndEnabled() || IsBeingDestroyed() || !GetRectTransform()) return false;
    // The widget's own alpha plays no part here.
    return CanvasGroup::EffectOn(GetGameObject()).alpha > 0.0f;
}

}  // namespace petri::engine
