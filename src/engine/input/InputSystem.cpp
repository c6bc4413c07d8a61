#include "engine/input/InputSystem.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace petri::engine {

namespace {
// The live engine's input system, kept so that every Input query finds its state without
// searching the engine's systems.
InputSystem* live = nullptr;
}  // namespace

InputSystem::InputSystem()
    : source(std::make_unique<InputSource>()), state(std::make_unique<Input::State>()) {
    live = this;
}

InputSystem::~InputSystem() {
    if (live == this) live = nullptr;
}

InputSystem* InputSystem::Find() { return live; }

InputSystem& InputSystem::Ensure(Engine& engine) { return engine.System<InputSystem>(); }

ScriptedInput* InputSystem::UseScripted() {
    InputSystem& system = Ensure(Engine::Get());
    auto scripted = std::make_unique<ScriptedInput>();
    ScriptedInput* raw = scripted.get();
    system.SetSource(std::move(scripted));
    return raw;
}

void InputSystem::SetSource(std::unique_ptr<InputSource> newSource) {
    source = newSource ? std::move(newSource) : std::make_unique<InputSource>();
}

void InputSystem::BeginFrame(float dt) {
    source->BeginFrame();
    Apply(dt);
}

namespace {

bool IsFinished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

Touch* FindFinger(std::vector<Touch>& fingers, int id) {
    for (Touch& t : fingers)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void AppendUtf8(std::string& out, const std::string& text) {
    // Control characters other than our own markers never reach a text field.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out.push_back(c);
}

}  // namespace

// What changed this frame: a finger or button that already changed state this frame
// waits for the next one, so that every press is seen down for at least one frame.
struct InputSystem::FrameChanges {
    std::vector<int> fingers;
    std::array<bool, InputState::kButtons> buttons{};
    bool Finger(int id) const {
        return std::find(fingers.begin(), fingers.end(), id) != fingers.end();
    }
};

// Phase 1: touches that ended last frame are gone; the rest start the frame unmoved, and
// the per-frame values (button edges, scrolling, typed text) start empty.
void InputSystem::StartFrame(std::vector<Vec2>& startPos) {
    Input::State& s = *state;
    std::erase_if(s.realTouches, [](const Touch& t) { return IsFinished(t.phase); });
    for (Touch& t : s.realTouches) {
        t.phase = TouchPhase::Stationary;
        startPos.push_back(t.position);
    }
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scrollDelta = Vec2(0.0f);
    s.inputString.clear();
    s.keysDown.clear();
}

// Phase 2, one event: applies it, or returns false when it must wait for the next frame.
bool InputSystem::ApplyEvent(const InputEvent& e, FrameChanges& changed,
                             std::vector<Vec2>& startPos) {
    Input::State& s = *state;
    switch (e.type) {
        case InputEvent::Type::TouchDown: {
            if (changed.Finger(e.id)) return false;
            if (Touch* t = FindFinger(s.realTouches, e.id)) {
                t->position = e.position;  // a repeated down is only a move
                return true;
            }
            Touch n;
            n.fingerId = e.id;
            n.position = e.position;
            n.phase = TouchPhase::Began;
            s.realTouches.push_back(n);
            startPos.push_back(e.position);
            changed.fingers.push_back(e.id);
            return true;
        }
        case InputEvent::Type::TouchMove:
            if (changed.Finger(e.id)) return false;
            if (Touch* t = FindFinger(s.realTouches, e.id)) t->position = e.position;
            return true;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            if (changed.Finger(e.id)) return false;
            if (Touch* t = FindFinger(s.realTouches, e.id)) {
                t->position = e.position;
                t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended
                                                               : TouchPhase::Canceled;
                changed.fingers.push_back(e.id);
            }
            return true;
        case InputEvent::Type::MouseMove:
            // A move right after a press waits, so the press is reported where it happened.
            if (changed.buttons[0] && s.buttonDown[0]) return false;
            s.mousePosition = e.position;
            return true;
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp: {
            if (e.id < 0 || e.id >= InputState::kButtons) return true;
            auto b = static_cast<std::size_t>(e.id);
            bool down = e.type == InputEvent::Type::MouseDown;
            if (changed.buttons[b]) return false;
            if (s.buttonHeld[b] != down) {
                s.mousePosition = e.position;
                s.buttonHeld[b] = down;
                (down ? s.buttonDown : s.buttonUp)[b] = true;
                changed.buttons[b] = true;
            }
            return true;
        }
        case InputEvent::Type::MouseWheel:
            s.scrollDelta += e.position;
            return true;
        case InputEvent::Type::Text:
            AppendUtf8(s.inputString, e.text);
            return true;
        case InputEvent::Type::Composition:
            s.composition = e.text;
            return true;
        case InputEvent::Type::Backspace:
            s.inputString.push_back('\b');
            return true;
        case InputEvent::Type::Return:
            s.inputString.push_back('\n');
            return true;
        case InputEvent::Type::KeyDown:
            s.keysDown.push_back(static_cast<Key>(e.id));
            return true;
        case InputEvent::Type::Edit:
            if (IsEditKeyChar(static_cast<char>(e.id))) s.inputString.push_back(static_cast<char>(e.id));
            return true;
    }
    return true;
}

// Phase 3: each finger's movement over the frame, and the frame's touch list.
void InputSystem::FinishTouches(float dt, const std::vector<Vec2>& startPos) {
    Input::State& s = *state;
    for (std::size_t i = 0; i < s.realTouches.size(); ++i) {
        Touch& t = s.realTouches[i];
        t.deltaTime = dt;
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = Vec2(0.0f);
            continue;
        }
        t.deltaPosition = t.position - startPos[i];
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0.0f))
            t.phase = TouchPhase::Moved;
    }
    s.touches = s.realTouches;
}

// Phase 4: with no finger down and no touch screen, the left mouse button is touch 0.
void InputSystem::AddMouseAsTouch(float dt) {
    Input::State& s = *state;
    if (!s.touches.empty() || touchScreen || !s.mouseAsTouch) {
        s.mouseTouchDown = false;
        return;
    }
    Touch m;
    m.fingerId = 0;
    m.position = s.mousePosition;
    m.deltaTime = dt;
    if (s.buttonDown[0]) {
        m.phase = TouchPhase::Began;
        s.mouseTouchDown = true;
    } else if (s.buttonHeld[0] && s.mouseTouchDown) {
        m.deltaPosition = s.mousePosition - s.mouseTouchPrev;
        m.phase = m.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    } else if (s.buttonUp[0] && s.mouseTouchDown) {
        m.deltaPosition = s.mousePosition - s.mouseTouchPrev;
        m.phase = TouchPhase::Ended;
        s.mouseTouchDown = false;
    } else {
        s.mouseTouchPrev = s.mousePosition;
        return;
    }
    s.mouseTouchPrev = s.mousePosition;
    s.touches.push_back(m);
}

void InputSystem::Apply(float dt) {
    std::vector<Vec2> startPos;  // each real touch's position at the start of the frame
    StartFrame(startPos);
    FrameChanges changed;
    auto& queue = source->Queue();
    while (!queue.empty() && ApplyEvent(queue.front(), changed, startPos)) queue.pop_front();
    FinishTouches(dt, startPos);
    AddMouseAsTouch(dt);
}

}  // namespace petri::engine
