#pragma once
// Placeholder for the tween manager; advanced once per frame by the Engine.

namespace petri::engine {

class TweenManager {
public:
    static TweenManager& Get();
    /// Advances every running tween by `dt` seconds.
    void Advance(float dt);
    /// Drops every tween without running completions.
    void Clear();
};

}  // namespace petri::engine
