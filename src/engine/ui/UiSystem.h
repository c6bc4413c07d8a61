#pragma once
// The engine system that runs the UI: layout, pointer events and the draw list.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace petri::engine {

class InputField;

/// Runs in the frame's input step, right after the InputSystem: lays out grids, then
/// turns the frame's touches into pointer events (so button listeners run before any
/// FixedUpdate or Update). After tweens it lays out again, refreshes the widgets' looks
/// and, while a renderer draws the UI (SetBuildEachFrame), rebuilds the draw list.
///
/// All of that happens only in frames in which something of the UI changed (the scene's
/// UiRevision grew, a canvas's target or scale changed, the focused field's caret
/// blinked): an unchanged frame keeps the last draw list and costs next to nothing.
/// With nobody drawing (headless) the list is built only when read.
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
    /// The draw list as of the last frame: kept while nothing of the UI changed, else
    /// built again (after the frame's tweens while it is built each frame, otherwise now,
    /// at this read).
    const UiDrawList& DrawList();
    /// Builds the draw list after every frame that changed the UI (a renderer reads it)
    /// or only when read.
    void SetBuildEachFrame(bool value) { buildEachFrame = value; }
    /// Lays out and rebuilds the draw list now, changed or not (tests, screenshots).
    const UiDrawList& RebuildDrawList();

    void BeginFrame(float dt) override;
    void LateFrame(float dt) override;
    void BeforeSceneUnload() override;
    void AfterSceneLoad() override;

private:
    // A point in the scene's UI history: what the layout or the draw list was made from.
    struct Seen {
        const Scene* scene = nullptr;
        std::uint64_t revision = 0;
        bool valid = false;
    };
    static Seen Now();
    static bool ChangedSince(const Seen& seen);
    // The focused field's caret blinks and the input method's text change without any
    // widget's setter: compare them with the last frame's.
    void WatchFocusedField();

    EventSystem events;
    UiDrawList drawList;
    bool buildEachFrame = false;
    Seen laidOut;
    Seen built;
    struct FieldLook {
        Handle<InputField> field;
        bool caretVisible = false;
        int caret = -1;
        bool allSelected = false;
        std::string composition;
        bool operator==(const FieldLook&) const = default;
    };
    FieldLook fieldLook;
};

}  // namespace petri::engine
