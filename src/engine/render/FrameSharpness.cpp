/*
 * Maps sharpness levels to stored names and back, and turns the current level into a pixel budget
 * unless a fixed one overrides it.
 */
#include "engine/render/FrameSharpness.h"

namespace petri::engine {

const char* SharpnessName(Sharpness sharpness) {
    switch (sharpness) {
        case Sharpness::Low: return "low";
        case Sharpness::High: return "high";
        // Standard shares the final return, which also covers a value outside the enum.
        case Sharpness::Standard: break;
    }
    return "standard";
}

std::optional<Sharpness> SharpnessNamed(std::string_view name) {
    // Comparing with SharpnessName keeps both directions in step; the match is exact, so "Low"
    // gives nullopt.
    for (Sharpness s : {Sharpness::Low, Sharpness::Standard, Sharpness::High})
        if (name == SharpnessName(s)) return s;
    return std::nullopt;
}

FrameSharpness::FrameSharpness(std::size_t standardPixels, std::optional<std::size_t> fixedPixels,
                               Sharpness level)
    : standardPixels(standardPixels), fixedPixels(fixedPixels), level(level) {}

std::size_t FrameSharpness::FramePixels() const {
    // Tested for presence, not value, so a fixed budget of 0 still wins and means no budget.
    if (fixedPixels) return *fixedPixels;
    switch (level) {
        case Sharpness::Low: return kOnePixelPerCssPixel;
        case Sharpness::High: return kNoBudget;
        case Sharpness::Standard: break;
    }
    return standardPixels;
}

}  // namespace petri::engine
