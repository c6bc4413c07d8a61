#pragma once
// Easing curves for tweens: how a tween's progress maps onto its value.

namespace petri::engine {

/// The easing curves a tween can use. Every curve maps 0 to 0 and 1 to 1.
enum class Ease {
    /// The default curve (the same as OutQuad): fast start, gentle landing.
    Default,
    /// Constant speed.
    Linear,
    /// Starts slowly and speeds up (t squared).
    InQuad,
    /// Starts fast and slows down.
    OutQuad,
    /// Starts very fast and settles exponentially.
    OutExpo,
    /// Speeds up like InQuad while blinking: the value dips back twice on the way, so a
    /// pop-in reads as a quick flash.
    InFlash,
};

/// The eased progress for linear progress `t`; t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

/// The curve's name ("OutQuad"), for logs and test output.
const char* EaseName(Ease ease);

}  // namespace petri::engine
