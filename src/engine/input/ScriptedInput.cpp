/*
 * Turns scripted presses, drags and typing into raw events stamped with an absolute frame number.
 * The helpers only schedule, all through At; BeginFrame later moves the due events into the
 * inherited queue, from which the input system reads them, and advances the frame counter.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace petri::engine {

// With frameCounter at 5, an offset of 2 is stored as frame 7; a negative offset counts as 0.
void ScriptedInput::At(int framesFromNow, const InputEvent& event) {
    if (framesFromNow < 0) framesFromNow = 0;
    scheduled.push_back({frameCounter + framesFromNow, event});
}

namespace {
InputEvent Down(Vec2 p, int finger) {
    return finger < 0 ? InputEvent::MouseDown(0, p) : InputEvent::TouchDown(finger, p);
}
InputEvent MoveTo(Vec2 p, int finger) {
    return finger < 0 ? InputEvent::MouseMove(p) : InputEvent::TouchMove(finger, p);
}
InputEvent Up(Vec2 p, int finger) {
    return finger < 0 ? InputEvent::MouseUp(0, p) : InputEvent::TouchUp(finger, p);
}
}  // namespace

int ScriptedInput::Press(Vec2 p, int atFrame, int finger) {
    // The move must come before the button: InputSystem holds back a move that follows a left
    // press in the same frame.
    if (finger < 0) At(atFrame, InputEvent::MouseMove(p));
    At(atFrame, Down(p, finger));
    return atFrame + 1;
}

int ScriptedInput::PressKey(Key key, int atFrame) {
    At(atFrame, InputEvent::KeyPress(key));
    return atFrame + 1;
}

int ScriptedInput::Wheel(Vec2 p, float steps, int atFrame) {
    At(atFrame, InputEvent::MouseMove(p));
    At(atFrame, InputEvent{InputEvent::Type::MouseWheel, 0, Vec2(0.0f, steps), {}});
    return atFrame + 1;
}

int ScriptedInput::Move(Vec2 p, int atFrame, int finger) {
    At(atFrame, MoveTo(p, finger));
    return atFrame + 1;
}

int ScriptedInput::Release(Vec2 p, int atFrame, int finger) {
    if (finger < 0) At(atFrame, InputEvent::MouseMove(p));
    At(atFrame, Up(p, finger));
    return atFrame + 1;
}

int ScriptedInput::Tap(Vec2 p, int atFrame, int finger) {
    int next = Press(p, atFrame, finger);
    return Release(p, next, finger);
}

// With 10 moves from frame 0, the press is at 0, the moves at 1 to 10, the release at 11, and 12
// is returned.
int ScriptedInput::Drag(Vec2 from, Vec2 to, int moves, int atFrame, int finger) {
    int frame = Press(from, atFrame, finger);
    if (moves < 1) moves = 1;
    for (int i = 1; i <= moves; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(moves);
        frame = Move(from + (to - from) * t, frame, finger);
    }
    return Release(to, frame, finger);
}

int ScriptedInput::Type(const std::string& text, int atFrame) {
    std::string chunk;
    auto flush = [&] {
        if (!chunk.empty()) At(atFrame, InputEvent::TextInput(chunk));
        chunk.clear();
    };
    // Flushing before each control key keeps the order: "ab\bc" becomes Text, Backspace, Text.
    // Cuts fall only at ASCII bytes, so no UTF-8 character is split.
    for (char c : text) {
        if (c == '\b' || c == '\n' || c == '\r') {
            flush();
            InputEvent e;
            e.type = c == '\b' ? InputEvent::Type::Backspace : InputEvent::Type::Return;
            At(atFrame, e);
        } else if (IsEditKeyChar(c)) {
            flush();
            InputEvent e;
            e.type = InputEvent::Type::Edit;
            e.id = c;
            At(atFrame, e);
        } else {
            chunk.push_back(c);
        }
    }
    flush();
    return atFrame + 1;
}

int ScriptedInput::PendingFrames() const {
    // Stays below frameCounter when nothing is scheduled, giving 0. A last event at frame 8 with
    // the counter at 5 gives 4.
    long long last = -1;
    for (const Timed& t : scheduled) last = std::max(last, t.frame);
    return last < frameCounter ? 0 : static_cast<int>(last - frameCounter + 1);
}

void ScriptedInput::BeginFrame() {
    // Release this frame's events in the order they were scheduled.
    std::vector<Timed> later;
    for (Timed& t : scheduled) {
        if (t.frame <= frameCounter)
            Push(t.event);
        else
            later.push_back(std::move(t));
    }
    scheduled = std::move(later);
    // Advanced after the release, so an offset of 0 given from now on means the next frame.
    ++frameCounter;
}

}  // namespace petri::engine
