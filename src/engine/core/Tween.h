#pragma once
// A handle to one running tween, used to configure it fluently after it is created.

#include <cstdint>
#include <functional>

#include "engine/core/Ease.h"

namespace petri::engine {

class Object;

using TweenId = std::uint64_t;

/// A cheap, copyable reference to a tween held by the TweenManager. Every call on a
/// handle whose tween has finished or was killed does nothing (and reads as inactive),
/// so a handle may be kept as long as convenient. The setters return the handle so they
/// chain:
///
///   Tweens::Scale(transform, Vec3(1), 0.2f).SetEase(Ease::OutExpo).OnComplete([] { ... });
///
/// Configure a tween in the frame it was created; changing the ease or the delay of a
/// tween that is already running takes effect from its next step.
class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id(id) {}

    /// The easing curve (Ease::Default when never set).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the tween starts moving (not clamped below 0: negative
    /// values count as 0). The start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    /// Runs once, when the tween reaches its end value. Never runs for a tween that is
    /// killed without completing or whose owner (or link) was destroyed. Replaces an
    /// earlier callback.
    Tween& OnComplete(std::function<void()> callback);
    /// Runs once, just before the tween applies its first value (after any delay).
    Tween& OnStart(std::function<void()> callback);
    /// Also ends the tween (without completion) when `object` is destroyed: use it when the
    /// target outlives the object it belongs to, such as a shared material.
    Tween& SetLink(const Object& object);

    /// Stops the tween. With `complete`, it first jumps to its end value and runs its
    /// completion callback.
    void Kill(bool complete = false);
    /// Same as Kill(true).
    void Complete() { Kill(true); }

    /// True while the tween exists (delayed or moving).
    bool IsActive() const;
    /// Seconds the tween has been moving (0 while delayed), or 0 when inactive.
    float Elapsed() const;
    TweenId Id() const { return id; }

private:
    TweenId id = 0;
};

}  // namespace petri::engine
