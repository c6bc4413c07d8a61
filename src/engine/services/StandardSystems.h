#pragma once
// The engine's standard systems, created together in one fixed order.

#include "engine/core/Engine.h"

namespace petri::engine {

/// Adds the platform systems every game run uses to `engine`, in their frame order:
/// InputSystem (reads the frame's input), UiSystem (pointer events right after input),
/// PhysicsWorld, AudioSystem (headless until a device backend is set), and the material
/// copy hook. Call once, right after constructing the engine and before loading a scene;
/// a second call asserts. Each system is then reached through Engine::System<T>() (or
/// its class's Get), never created on first use.
void AddStandardSystems(Engine& engine);

/// An Engine that starts with the standard systems: what the app, the game's tests and the
/// benchmarks create. A plain Engine has only the core services (scenes, templates,
/// scheduler, tweens), for tests of the core alone.
class StandardEngine : public Engine {
public:
    StandardEngine() { AddStandardSystems(*this); }
};

}  // namespace petri::engine
