#pragma once
// Scales a canvas so the same layout fits screens of different shapes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

/// On a Canvas object: the canvas behaves as if the screen were `ReferenceResolution`
/// canvas units, matched to the screen's width (factor 0), its height (factor 1) or a
/// blend in between. The blend is taken in log space, so a factor of 0.5 on a screen
/// twice as wide and half as high as the reference keeps a scale of 1.
class CanvasScaler : public Component {
public:
    /// Default 1080 x 1920. Components <= 0 are refused with a log line.
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 size);
    /// 0 matches the width, 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value);

    /// Pixels per canvas unit for a target of `pixelSize` pixels.
    float ScaleFor(Vec2 pixelSize) const;

private:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float match = 0.0f;
};

}  // namespace petri::engine
