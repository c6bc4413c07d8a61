#pragma once
// How sharp the frame is drawn where its pixels cost frame rate (a browser page): the
// player's choice between fewer pixels (faster) and the screen's own (sharpest). Only a
// backend that can draw at fewer pixels than the screen's adds it to the engine, so its
// presence says the choice has an effect.

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"

namespace petri::engine {

enum class Sharpness { Low, Standard, High };

/// The stored name of each level ("low", "standard", "high").
const char* SharpnessName(Sharpness sharpness);
/// The level a stored name names; nullopt for anything else.
std::optional<Sharpness> SharpnessNamed(std::string_view name);

class FrameSharpness : public EngineSystem {
public:
    /// `standardPixels`: the budget the backend picks for this screen (PixelRatioWithin's
    /// budget; 1 is one pixel per CSS pixel). `fixedPixels`: a budget set for this run
    /// from outside (the page's address); while set it wins over the player's level.
    FrameSharpness(std::size_t standardPixels, std::optional<std::size_t> fixedPixels,
                   Sharpness level);

    Sharpness Level() const { return level; }
    void SetLevel(Sharpness chosen) { level = chosen; }
    /// Whether a budget from outside decides this run's pixels (the level is kept for later).
    bool Fixed() const { return fixedPixels.has_value(); }

    /// The frame's pixel budget as PixelRatioWithin takes it: Low one pixel per CSS pixel,
    /// Standard the backend's pick, High the screen's own ratio (no budget).
    std::size_t FramePixels() const;

    static constexpr std::size_t kOnePixelPerCssPixel = 1;
    static constexpr std::size_t kNoBudget = 0;

private:
    std::size_t standardPixels;
    std::optional<std::size_t> fixedPixels;
    Sharpness level;
};

}  // namespace petri::engine
