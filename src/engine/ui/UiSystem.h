#pragma once
// The engine system that runs the UI: layout, pointer events and the draw list.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace petri::engine {

/// Runs in the frame's input step, right after the InputSystem: lays out grids, then
/// turns the frame's touches into pointer events (so button listeners run before any
/// FixedUpdate or Update). After tweens it lays out again and, while a renderer draws the
/// UI (SetBuildEachFrame), rebuilds the draw list; with nobody drawing (headless) the list
/// is built only when read, so no frame pays for it.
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
    /// The draw list of the last frame: built after the frame's tweens while the list is
    /// built each frame, else built from the live scene now, at the first read since the
    /// last frame.
    const UiDrawList& DrawList();
    /// Builds the draw list after every frame (a renderer reads it) or only when read.
    void SetBuildEachFrame(bool value) { buildEachFrame = value; }
    /// Rebuilds the draw list now (tests, screenshots).
    const UiDrawList& RebuildDrawList();

    void BeginFrame(float dt) override;
    void LateFrame(float dt) override;
    void BeforeSceneUnload() override;

private:
    EventSystem events;
    UiDrawList drawList;
    bool buildEachFrame = false;
    bool drawListStale = true;
};

}  // namespace petri::engine
