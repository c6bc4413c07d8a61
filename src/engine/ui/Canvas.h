#pragma once
// The root of a UI hierarchy: its size in canvas units and how it maps to pixels.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"

namespace petri::engine {

class RectTransform;

/// Put on the root RectTransform of a UI hierarchy. The canvas's rectangle always covers
/// its target (the screen, or its render texture) and measures target pixels divided by
/// the scale factor; a CanvasScaler on the same object sets that factor. Canvases draw
/// in ascending sorting order (ties in creation order), each after the 3D scene.
class Canvas : public Component {
    PETRI_COMPONENT_KIND(Canvas, Component, kind::Canvas)

    enum class RenderMode {
        ScreenOverlay,  ///< drawn over the screen; receives pointer input
        RenderTexture,  ///< drawn by a camera into `TargetTexture`; no screen input
    };

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnDisable() override;

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode) {
        if (renderMode == mode) return;
        renderMode = mode;
        MarkUiChanged();
    }
    /// The texture a RenderTexture canvas draws into (not owned; may die, reads null).
    RenderTexture* TargetTexture() const { return targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) {
        if (targetTexture.Get() == texture) return;
        targetTexture = texture;
        MarkUiChanged();
    }

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) {
        if (sortingOrder == order) return;
        sortingOrder = order;
        MarkUiChanged();
    }

    /// Pixels per canvas unit. Set by a CanvasScaler when there is one, else by hand
    /// (default 1). Values <= 0 are refused with a log line.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    /// Size of the target in pixels: the screen, or the render texture.
    Vec2 PixelSize() const;
    /// Size of the canvas in canvas units (PixelSize / ScaleFactor).
    Vec2 Size() const;

    /// Brings the canvas rectangle in line with the target and the scaler. Called by the
    /// UI system every frame and by every rectangle query, so game code never needs it.
    /// A new target size or scale marks the UI as changed (every pixel position moves).
    void Refresh() const;

    /// Enabled canvases of the scene, in ascending draw order (engine internal).
    static std::vector<Canvas*> ActiveCanvases();
    /// Every canvas that has woken and is not destroyed, enabled or not (engine internal:
    /// models below any canvas are the canvas's to draw, never a camera's).
    static const std::vector<Canvas*>& All();
    /// Position of this canvas in creation order (engine internal, for stable sorting).
    std::uint64_t CreationIndex() const { return creationIndex; }

private:
    RenderMode renderMode = RenderMode::ScreenOverlay;
    Handle<RenderTexture> targetTexture;
    int sortingOrder = 0;
    float manualScale = 1.0f;
    std::uint64_t creationIndex = 0;
    // The target size and scale the last Refresh saw.
    mutable Vec2 seenPixels{-1.0f};
    mutable float seenScale = -1.0f;
};

}  // namespace petri::engine
