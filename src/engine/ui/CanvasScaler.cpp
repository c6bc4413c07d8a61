/*
 * Turns a target's pixel size into a canvas scale by comparing it with a reference resolution
 * whose sides are kept above 0, as ScaleFor divides by them.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace petri::engine {

void CanvasScaler::SetReferenceResolution(Vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        Log::Debug("CanvasScaler::SetReferenceResolution: both sides must be above 0");
        return;
    }
    referenceResolution = size;
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    match = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

float CanvasScaler::ScaleFor(Vec2 pixelSize) const {
    if (!(pixelSize.x > 0.0f) || !(pixelSize.y > 0.0f)) return 1.0f;
    // Blend in log space: halfway between "twice as wide" and "half as high" is 1.
    float logWidth = std::log2(pixelSize.x / referenceResolution.x);
    float logHeight = std::log2(pixelSize.y / referenceResolution.y);
    // With a 1080 x 1920 reference, 2160 x 1920 pixels give logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace petri::engine
