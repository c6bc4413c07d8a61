#pragma once
// The engine system that runs the UI: layout, pointer events and the draw list.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace petri::engine {

/// Runs in the frame's input step, right after the InputSystem: lays out grids, then
/// turns the frame's touches into pointer events (so button listeners run before any
/// FixedUpdate or Update). After tweens it lays out again and rebuilds the draw list.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    /// The UiSystem of `engine` (one of its standard systems, added after the InputSystem);
    /// asserts that it was added. Kept for existing call sites: nothing is installed here.
    static UiSystem& Install(Engine& engine);
    /// The live engine's UiSystem, or null.
    static UiSystem* Get();

    EventSystem& Events() { return events; }
    /// The draw list of the last frame.
    const UiDrawList& DrawList() const { return drawList; }
    /// Rebuilds the draw list now (tests, screenshots).
    const UiDrawList& RebuildDrawList();

    void BeginFrame(float dt) override;
    void LateFrame(float dt) override;
    void BeforeSceneUnload() override;

private:
    EventSystem events;
    UiDrawList drawList;
};

}  // namespace petri::engine
