#pragma once
// An input source for tests and automation: presses, drags and typing, frame by frame.

#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace petri::engine {

/// Scripted pointer and keyboard input. Each call queues events for a future frame:
/// frame 0 is the next frame the InputSystem reads, and every helper returns the frame
/// after its last event so calls can be chained. With `finger` < 0 the helpers drive the
/// mouse's left button instead of a finger.
///
///     auto* in = InputSystem::UseScripted();
///     in->Tap({540, 960});                 // down next frame, up the frame after
///     in->Drag({540, 500}, {540, 900}, 10); // down, 10 moves, up
class ScriptedInput : public InputSource {
public:
    /// Queues `event` to be read `framesFromNow` frames from now (0: the next frame).
    void At(int framesFromNow, const InputEvent& event);
    /// Finger (or mouse, finger < 0) down at `p`; returns the next free frame offset.
    int Press(Vec2 p, int atFrame = 0, int finger = 0);
    /// Finger moves to `p`.
    int Move(Vec2 p, int atFrame = 0, int finger = 0);
    /// Finger up at `p`.
    int Release(Vec2 p, int atFrame = 0, int finger = 0);
    /// Press at `p` and release one frame later.
    int Tap(Vec2 p, int atFrame = 0, int finger = 0);
    /// Press at `from`, `moves` equal steps to `to` (one per frame), release at `to` in the
    /// frame after the last step.
    int Drag(Vec2 from, Vec2 to, int moves, int atFrame = 0, int finger = 0);
    /// Types UTF-8 text in one frame ('\b' is a backspace, '\n' a return, an EditKey
    /// character that editing key).
    int Type(const std::string& text, int atFrame = 0);
    /// The mouse moves to `p` and its wheel turns by `steps` (positive: away from the
    /// user, which zooms in).
    int Wheel(Vec2 p, float steps, int atFrame = 0);
    /// A key goes down.
    int PressKey(Key key, int atFrame = 0);
    /// Frames until the last scheduled event has been read (0 when idle).
    int PendingFrames() const;

    void BeginFrame() override;

private:
    struct Timed {
        long long frame;
        InputEvent event;
    };
    std::vector<Timed> scheduled;
    long long frameCounter = 0;
};

}  // namespace petri::engine
