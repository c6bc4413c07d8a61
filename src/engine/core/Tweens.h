#pragma once
// Creating tweens: the ready-made kinds for transforms and colours, and a generic one.

#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace petri::engine {

class Object;
class Transform;

/// Factory functions for tweens. Each starts a tween at once; it moves in the tween phase
/// of every frame (advanced with the frame time, whatever the game's own pause flag says),
/// beginning with the frame it was created in. The start value is the target's value when
/// the tween first moves. A tween ends without its completion when its owner is destroyed:
/// the transform (so its object) for transform tweens, the colour target itself for colour
/// tweens when it is an engine Object (materials, images, texts, canvas groups).
///
/// Durations are in seconds of game time; 0 jumps to the end value on the next step.
/// Call from the main thread only, once an Engine exists.
class Tweens {
public:
    /// Local scale to `to`.
    static Tween Scale(Transform& transform, const Vec3& to, float duration);
    /// Local scale to (to, to, to).
    static Tween Scale(Transform& transform, float to, float duration);
    /// Local scale y to `to`; x and z are left alone.
    static Tween ScaleY(Transform& transform, float to, float duration);
    /// Local position to `to`.
    static Tween LocalMove(Transform& transform, const Vec3& to, float duration);
    /// Local position x to `to`; y and z are left alone.
    static Tween LocalMoveX(Transform& transform, float to, float duration);

    /// All four components of the colour to `to`. A target that is not an engine Object
    /// must outlive the tween, or be tied to an object that dies with it (Tween::SetLink).
    static Tween ColorTo(IColorTarget& target, const Color& to, float duration);
    /// Only the alpha to `to`; red, green and blue are left alone.
    static Tween Fade(IColorTarget& target, float to, float duration);

    /// The generic tween other folders build their kinds on. `apply` receives the eased
    /// progress (0..1) every step, ending with exactly 1. `owner` (may be null) ends the
    /// tween, without completion, when it is destroyed; `target` is the key for Kill and
    /// IsTweening (may be null: such a tween is only reachable through its handle). The
    /// callable must not outlive what it captures: tie its captures to `owner`.
    static Tween Custom(const Object* owner, const void* target, float duration,
                        std::function<void(float easedT)> apply);

    /// Kills every tween whose target is `target`. With `complete`, each first jumps to
    /// its end value and runs its completion. Returns the number of tweens killed.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    static int Kill(const IColorTarget& target, bool complete = false);
    /// True while some tween with that target is active.
    static bool IsTweening(const void* target);
    static bool IsTweening(const Transform& transform);
    static bool IsTweening(const IColorTarget& target);
    /// Pointer forms: any engine object pointer (a Transform*, an Image*, a Material*, or a
    /// base-class pointer to one) finds the tweens of the whole object it points into.
    template <class T>
    static int Kill(const T* target, bool complete = false) {
        return Kill(PointerKey(target), complete);
    }
    template <class T>
    static bool IsTweening(const T* target) {
        return IsTweening(PointerKey(target));
    }

    /// The key a target is known by (its whole object's address): pass it to Custom so
    /// Kill(target) finds custom tweens of a target too.
    static const void* KeyOf(const Transform& transform);
    static const void* KeyOf(const IColorTarget& target);

private:
    template <class T>
    static const void* PointerKey(const T* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            return p ? dynamic_cast<const void*>(p) : nullptr;
        } else {
            return p;
        }
    }
};

}  // namespace petri::engine
