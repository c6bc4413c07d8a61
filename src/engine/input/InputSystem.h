#pragma once
// Reads the active input source at the start of every frame and fills Input.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"

namespace petri::engine {

/// At the start of every frame, before any fixed step: turns the raw events of the
/// active source into this frame's touches, mouse buttons and typed text. Add it before
/// any system that reads Input.
///
/// Rules: a finger's down and up in the same frame are reported over two frames (Began,
/// then Ended), so a fast tap is never lost; every other event of one finger in a frame
/// merges into one report. Ended and Canceled touches are dropped the frame after.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// The InputSystem of `engine` (one of its standard systems); asserts that it was added.
    static InputSystem& Ensure(Engine& engine);
    /// The live engine's InputSystem, or null when none was added.
    static InputSystem* Find();
    /// Makes a fresh scripted source the active one and returns it (owned by the system).
    static ScriptedInput* UseScripted();

    /// Replaces the active source; the system owns it. Null restores a plain queue.
    void SetSource(std::unique_ptr<InputSource> source);
    /// The active source; backends push their events here.
    InputSource& Source() { return *source; }
    /// Whether the device has a touch screen; without one the mouse stands for touch 0.
    void SetTouchScreen(bool present) { touchScreen = present; }
    bool HasTouchScreen() const { return touchScreen; }

    void BeginFrame(float dt) override;

private:
    friend class Input;
    struct FrameChanges;
    // The frame's input in four phases: StartFrame (last frame's ended touches go, the
    // per-frame values clear), ApplyEvent for each queued event (false: it waits for the
    // next frame), FinishTouches (movement and phases) and AddMouseAsTouch.
    void Apply(float dt);
    void StartFrame(std::vector<Vec2>& startPos);
    bool ApplyEvent(const InputEvent& event, FrameChanges& changed, std::vector<Vec2>& startPos);
    void FinishTouches(float dt, const std::vector<Vec2>& startPos);
    void AddMouseAsTouch(float dt);
    std::unique_ptr<InputSource> source;
    // What Input reports this frame; created with the system, so a new engine starts clean.
    std::unique_ptr<Input::State> state;
    bool touchScreen = false;
};

}  // namespace petri::engine
