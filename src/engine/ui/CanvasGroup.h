#pragma once
// Opacity and input switches shared by a whole subtree of UI objects.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

/// Multiplies the opacity of every graphic at and below its object, and can take the
/// subtree out of hit tests (BlocksRaycasts) or make its widgets non-interactable. Groups
/// nest by multiplying, unless a group ignores its parents. A subtree whose combined
/// opacity is 0 cannot be seen and is not hit either. Colour tweens drive the alpha.
class CanvasGroup : public Component, public IColorTarget {
    PETRI_COMPONENT_KIND(CanvasGroup, Component, kind::CanvasGroup)
    /// Opacity 0..1 (clamped).
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    /// When false, nothing at or below this object is hit by pointer tests.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { Change(blocksRaycasts, value); }
    /// When false, the widgets below ignore the pointer and show their disabled look.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { Change(interactable, value); }
    /// When true, groups above this one do not affect it.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { Change(ignoreParentGroups, value); }

    /// White with the group's alpha; setting it takes only the alpha.
    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(const Color& color) override { SetAlpha(color.a); }

    /// What the groups above and at `object` say about it (engine internal).
    struct Effect {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    static Effect EffectOn(const GameObject& object);

private:
    // The switches change how the widgets below look (and are drawn).
    void Change(bool& field, bool value) {
        if (field == value) return;
        field = value;
        MarkUiChanged();
    }

    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;
};

}  // namespace petri::engine
