#pragma once
// Keeps material colours when a live object is copied with Instantiate(object).

namespace petri::engine {

class Engine;
class GameObject;

/// The copy hook of the render layer: a copy of a live object is rebuilt from its
/// template, which gives it the template's colours; this copies the source's current
/// material colours (renderer by renderer, material by material) onto the copy.
class MaterialCopyHook {
public:
    /// Adds the hook to `engine` once; further calls do nothing.
    static void Install(Engine& engine);
    static bool IsInstalled(const Engine& engine);
    /// Copies the colours of `source`'s renderers onto `copy`'s (this object only; the
    /// engine calls it for every object pair of the hierarchy).
    static void CopyColors(const GameObject& source, GameObject& copy);
};

}  // namespace petri::engine
