#pragma once
// The screen's shape as the scene builders lay out for it.

#include "engine/core/Device.h"
#include "engine/core/Math.h"

namespace petri {

/// A window wider than it is tall (a desktop's landscape window).
inline bool IsLandscapeScreen() {
    return engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
}

/// The canvas of a landscape window, in canvas units: matched to the window's height, a
/// 1280 x 720 window shows it at half size, as a 540 x 960 window shows the portrait
/// canvas (1080 x 1920), so text and cards are at least as large as on the phone layout.
inline constexpr engine::Vec2 kLandscapeCanvas{2560.0f, 1440.0f};

}  // namespace petri
