/*
 * Turns a request such as scaling a transform or fading a colour into a recipe: an owner that
 * bounds its life, a key to find it by, and callables that read and write the value. The live
 * engine's TweenManager stores the recipe and steps it. The ready-made kinds share one template,
 * while Custom fills its recipe directly. The factories do not touch the target's value; that
 * waits until the manager runs the callables. Kill and IsTweening search by key alone, so creation
 * and lookup must derive it the same way.
 */
#include "engine/core/Tweens.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenManager.h"

namespace petri::engine {
namespace {

float CheckedDuration(float duration) {
    // NaN fails this test too and becomes 0. Infinity passes here, and TweenManager::Add turns it
    // into 0.
    if (duration >= 0.0f) return duration;
    Log::Debug("Tweens: negative duration treated as 0");
    return 0.0f;
}

// A tween between a start value read when the tween first moves and a fixed end value.
// `read` gets the current value, `write` applies an interpolated one.
template <class T, class Read, class Write, class Lerp>
Tween ValueTween(const Object* owner, const void* key, float duration, Read read, Write write,
                 Lerp lerp, T to) {
    // Shared because both callables need the same start value: startup writes it and apply reads
    // it. The manager runs startup before the first apply, even when a tween is completed early.
    auto from = std::make_shared<T>();
    TweenManager::Recipe recipe;
    recipe.owner = owner;
    recipe.target = key;
    recipe.duration = CheckedDuration(duration);
    recipe.startup = [from, read] { *from = read(); };
    recipe.apply = [from, write, lerp, to](float e) { write(lerp(*from, to, e)); };
    return Tween(TweenManager::Get().Add(std::move(recipe)));
}

Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// Progress is not clamped: from 2 to 6, t = 0.25 gives 3 and t = 1.5 gives 8.
float LerpFloat(float a, float b, float t) { return a + (b - a) * t; }

// Null when the target is not an Object. The tween then has no owner, and the manager cannot tell
// when the target dies.
const Object* ObjectOf(const IColorTarget& target) { return dynamic_cast<const Object*>(&target); }

}  // namespace

const void* Tweens::KeyOf(const Transform& transform) {
    return dynamic_cast<const void*>(&transform);
}

// The cast yields the address of the complete object, so a pointer to a base part stored at an
// offset gives the same key as one to the whole.
const void* Tweens::KeyOf(const IColorTarget& target) { return dynamic_cast<const void*>(&target); }

Tween Tweens::Scale(Transform& transform, const Vec3& to, float duration) {
    // A raw pointer is enough because the transform is also the owner, which the manager checks
    // before it runs the callables.
    Transform* t = &transform;
    return ValueTween<Vec3>(
        t, KeyOf(transform), duration, [t] { return t->LocalScale(); },
        [t](const Vec3& v) { t->SetLocalScale(v); }, LerpVec, to);
}

Tween Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3(to), duration);
}

Tween Tweens::ScaleY(Transform& transform, float to, float duration) {
    Transform* t = &transform;
    return ValueTween<float>(
        t, KeyOf(transform), duration, [t] { return t->LocalScale().y; },
        [t](float y) {
            // Re-read at every step so that changes made to x and z meanwhile survive: (1, 2, 3)
            // with y = 5 becomes (1, 5, 3).
            Vec3 s = t->LocalScale();
            s.y = y;
            t->SetLocalScale(s);
        },
        LerpFloat, to);
}

Tween Tweens::LocalMove(Transform& transform, const Vec3& to, float duration) {
    Transform* t = &transform;
    return ValueTween<Vec3>(
        t, KeyOf(transform), duration, [t] { return t->LocalPosition(); },
        [t](const Vec3& v) { t->SetLocalPosition(v); }, LerpVec, to);
}

Tween Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    Transform* t = &transform;
    return ValueTween<float>(
        t, KeyOf(transform), duration, [t] { return t->LocalPosition().x; },
        [t](float x) {
            Vec3 p = t->LocalPosition();
            p.x = x;
            t->SetLocalPosition(p);
        },
        LerpFloat, to);
}

Tween Tweens::ColorTo(IColorTarget& target, const Color& to, float duration) {
    IColorTarget* c = &target;
    return ValueTween<Color>(
        ObjectOf(target), KeyOf(target), duration, [c] { return c->GetColor(); },
        [c](const Color& v) { c->SetColor(v); }, Color::Lerp, to);
}

Tween Tweens::Fade(IColorTarget& target, float to, float duration) {
    IColorTarget* c = &target;
    // Takes red, green and blue from the current colour. If a ColorTo runs on the same target,
    // both write alpha and the later created tween wins each frame.
    return ValueTween<float>(
        ObjectOf(target), KeyOf(target), duration, [c] { return c->GetColor().a; },
        [c](float a) { c->SetColor(c->GetColor().WithAlpha(a)); }, LerpFloat, to);
}

Tween Tweens::Custom(const Object* owner, const void* target, float duration,
                     std::function<void(float easedT)> apply) {
    // No startup is set, so a callable that needs a start value must capture it itself.
    TweenManager::Recipe recipe;
    recipe.owner = owner;
    recipe.target = target;
    recipe.duration = CheckedDuration(duration);
    recipe.apply = std::move(apply);
    return Tween(TweenManager::Get().Add(std::move(recipe)));
}

int Tweens::Kill(const void* target, bool complete) {
    // Null returns before the manager is looked up, so this case needs no engine.
    if (!target) return 0;
    return TweenManager::Get().KillTarget(target, complete);
}

int Tweens::Kill(const Transform& transform, bool complete) {
    return Kill(KeyOf(transform), complete);
}

int Tweens::Kill(const IColorTarget& target, bool complete) {
    return Kill(KeyOf(target), complete);
}

bool Tweens::IsTweening(const void* target) {
    return target && TweenManager::Get().HasTarget(target);
}

bool Tweens::IsTweening(const Transform& transform) { return IsTweening(KeyOf(transform)); }

bool Tweens::IsTweening(const IColorTarget& target) { return IsTweening(KeyOf(target)); }

}  // namespace petri::engine
