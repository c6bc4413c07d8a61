/*
 * Tracks canvases in two lists and derives each one's size in canvas units from its target's
 * pixels. Awake and OnDestroy maintain the list behind All, OnEnable and OnDisable the one that
 * ActiveCanvases filters and sorts for drawing. Refresh pulls PixelSize and ScaleFactor together,
 * writes the result to the root rectangle and flags the UI when either value moved.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
std::uint64_t nextCreation = 0;
std::vector<Canvas*>& Woken() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Woken(); }

void Canvas::OnDestroy() { std::erase(Woken(), this); }

void Canvas::Awake() {
    Woken().push_back(this);
    // Counting starts at 1, so 0 means the canvas has not woken.
    creationIndex = ++nextCreation;
    if (!KindCast<RectTransform>(&GetTransform()))
        Log::Debug("Canvas on '" + GetGameObject().GetName() +
                   "' needs a RectTransform (create it with GameObject::Create<RectTransform>)");
}

void Canvas::OnEnable() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) {
            // A canvas inside another canvas's rectangles is drawn as part of that one.
            auto* rect = KindCast<RectTransform>(&c->GetTransform());
            if (rect && !rect->ParentRect()) out.push_back(c);
        }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Orders 5, 0, 0 with creation indices 1, 3, 2 come out as indices 2, 3, 1.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex < b->creationIndex;
    });
    return out;
}

float Canvas::ScaleFactor() const {
    // An enabled scaler wins over the manual scale, which is kept and applies again once the
    // scaler is disabled.
    if (const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
        scaler && scaler->IsEnabled())
        return scaler->ScaleFor(PixelSize());
    return manualScale;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0f)) {
        Log::Debug("Canvas::SetScaleFactor: factor must be above 0");
        return;
    }
    if (manualScale == factor) return;
    manualScale = factor;
    MarkUiChanged();
}

Vec2 Canvas::PixelSize() const {
    // With no live texture, the size falls through to the screen's.
    if (renderMode == RenderMode::RenderTexture) {
        if (const RenderTexture* t = targetTexture.Get())
            return {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
    }
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

Vec2 Canvas::Size() const {
    float scale = ScaleFactor();
    return scale > 0.0f ? PixelSize() / scale : PixelSize();
}

void Canvas::Refresh() const {
    auto* rect = KindCast<RectTransform>(&GetTransform());
    if (!rect || rect->ParentRect()) return;  // nested canvases follow their parents
    const Vec2 pixels = PixelSize();
    const float scale = ScaleFactor();
    // The seen values start at -1, so the first Refresh counts as a change.
    if (pixels != seenPixels || scale != seenScale) {
        seenPixels = pixels;
        seenScale = scale;
        MarkUiChanged();
    }
    // Set on every call, changed or not: 1080 x 1920 pixels at scale 2 give 540 x 960 units.
    rect->SetSizeDelta(scale > 0.0f ? pixels / scale : pixels);
}

}  // namespace petri::engine
