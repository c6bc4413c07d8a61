#pragma once
// Holds every running tween and advances them once per frame.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace petri::engine {

/// The store behind Tweens and Tween. The Engine owns one, advances it in the tween phase
/// of each frame and clears it when it is destroyed. Game code uses Tweens.
class TweenManager {
public:
    /// What a tween does, filled in by the Tweens factories.
    struct Recipe {
        const Object* owner = nullptr;  // ends the tween when destroyed; may be null
        const void* target = nullptr;   // key for Kill / IsTweening; may be null
        float duration = 0.0f;
        std::function<void()> startup;     // reads the start value; may be empty
        std::function<void(float)> apply;  // receives the eased progress
    };

    /// The live engine's tweens (same as Engine::Get().GetTweens()); asserts an engine.
    static TweenManager& Get();
    /// The live engine's tweens, or null when no engine exists.
    static TweenManager* Find();

    /// Starts a tween. Returns its id (never 0).
    TweenId Add(Recipe recipe);
    /// Advances every running tween by `dt` seconds of game time. Tweens created by the
    /// callbacks that run here start moving with the next call.
    void Advance(float dt);
    /// Drops every tween without running completions.
    void Clear();

    /// Kills the tween `id` (see Tween::Kill). Returns false when it was not active.
    bool Kill(TweenId id, bool complete);
    /// Kills every tween with this target; returns how many.
    int KillTarget(const void* target, bool complete);
    bool HasTarget(const void* target) const;
    bool IsActive(TweenId id) const;
    /// Number of active tweens.
    std::size_t ActiveCount() const;

    // Settings, used by Tween's setters. Each does nothing for an inactive id.
    void SetEase(TweenId id, Ease ease);
    void SetDelay(TweenId id, float seconds);
    void SetOnComplete(TweenId id, std::function<void()> callback);
    void SetOnStart(TweenId id, std::function<void()> callback);
    void SetLink(TweenId id, const Object& object);
    float Elapsed(TweenId id) const;

private:
    struct Entry {
        TweenId id = 0;
        Recipe recipe;
        Handle<Object> owner;
        Handle<Object> link;
        bool hasOwner = false;
        bool hasLink = false;
        Ease ease = Ease::Default;
        float delay = 0.0f;
        float elapsed = 0.0f;  // seconds moved, after the delay
        float waited = 0.0f;   // seconds of delay already spent
        bool started = false;
        bool finished = false;  // killed or completed; removed after the current pass
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };

    Entry* Find(TweenId id);
    const Entry* Find(TweenId id) const;
    bool OwnersAlive(const Entry& e) const;
    void StartUp(Entry& e);
    void Finish(Entry& e, bool complete);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries;  // in id order; finished ones until Sweep
    std::unordered_map<const void*, std::vector<TweenId>> byTarget;
    int advancing = 0;
};

}  // namespace petri::engine
