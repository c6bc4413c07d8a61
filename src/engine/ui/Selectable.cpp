/*
 * Tracks press and hover state from pointer events and turns it into a tint on the target graphic.
 * Each state change ends in RefreshLook, and enabled widgets sit in a shared list that RefreshAll
 * walks to pick up outside changes such as a canvas group's.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace petri::engine {
namespace {
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

void Selectable::Awake() {
    if (targetGraphic.IsEmpty()) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& list = Registry();
    // The search keeps a widget from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    RefreshLook();
}

void Selectable::OnDisable() {
    // The list holds plain pointers, so a widget must leave it before it is destroyed.
    std::erase(Registry(), this);
    pressed = false;
    hovered = false;
    RefreshLook();
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!interactable) pressed = false;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsBeingDestroyed() &&
           CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets its normal tint back, as nothing here would update it afterwards.
    if (Graphic* old = targetGraphic.Get()) old->SetTint(kNormalTint);
    targetGraphic = graphic;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(kDisabledTint);
    else if (pressed && hovered)
        g->SetTint(kPressedTint);
    else
        g->SetTint(kNormalTint);
}

void Selectable::RefreshAll() {
    for (Selectable* s : Registry()) s->RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    hovered = true;
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    RefreshLook();
}

}  // namespace petri::engine
