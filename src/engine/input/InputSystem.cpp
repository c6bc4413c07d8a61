#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace petri::engine {

InputSystem::InputSystem()
    : source(std::make_unique<InputSource>()), state(std::make_unique<Input::State>()) {}

InputSystem::~InputSystem() = default;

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

void InputSystem::Apply(float dt) {
    Input::State& s = *state;

    // Touches that ended last frame are gone; the rest start the frame unmoved.
    std::erase_if(s.realTouches, [](const Touch& t) { return IsFinished(t.phase); });
    std::vector<Vec2> startPos;
    for (Touch& t : s.realTouches) {
        t.phase = TouchPhase::Stationary;
        startPos.push_back(t.position);
    }
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scrollDelta = Vec2(0.0f);
    s.inputString.clear();

    // Fingers and buttons that changed state this frame: a second change waits for the
    // next frame so that every press is seen down for at least one frame.
    std::vector<int> fingersChanged;
    std::array<bool, InputState::kButtons> buttonChanged{};
    auto changed = [&](int id) {
        return std::find(fingersChanged.begin(), fingersChanged.end(), id) != fingersChanged.end();
    };

    auto& queue = source->Queue();
    while (!queue.empty()) {
        const InputEvent& e = queue.front();
        bool defer = false;
        switch (e.type) {
            case InputEvent::Type::TouchDown: {
                Touch* t = FindFinger(s.realTouches, e.id);
                if (changed(e.id)) {
                    defer = true;
                } else if (t) {
                    t->position = e.position;  // a repeated down is only a move
                } else {
                    Touch n;
                    n.fingerId = e.id;
                    n.position = e.position;
                    n.phase = TouchPhase::Began;
                    s.realTouches.push_back(n);
                    startPos.push_back(e.position);
                    fingersChanged.push_back(e.id);
                }
                break;
            }
            case InputEvent::Type::TouchMove: {
                Touch* t = FindFinger(s.realTouches, e.id);
                if (changed(e.id))
                    defer = true;
                else if (t)
                    t->position = e.position;
                break;
            }
            case InputEvent::Type::TouchUp:
            case InputEvent::Type::TouchCancel: {
                Touch* t = FindFinger(s.realTouches, e.id);
                if (changed(e.id)) {
                    defer = true;
                } else if (t) {
                    t->position = e.position;
                    t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended
                                                                   : TouchPhase::Canceled;
                    fingersChanged.push_back(e.id);
                }
                break;
            }
            case InputEvent::Type::MouseMove:
                // A move right after a press waits, so the press is reported where it happened.
                if (buttonChanged[0] && s.buttonDown[0])
                    defer = true;
                else
                    s.mousePosition = e.position;
                break;
            case InputEvent::Type::MouseDown:
            case InputEvent::Type::MouseUp: {
                if (e.id < 0 || e.id >= InputState::kButtons) break;
                auto b = static_cast<std::size_t>(e.id);
                bool down = e.type == InputEvent::Type::MouseDown;
                if (buttonChanged[b]) {
                    defer = true;
                } else if (s.buttonHeld[b] != down) {
                    s.mousePosition = e.position;
                    s.buttonHeld[b] = down;
                    (down ? s.buttonDown : s.buttonUp)[b] = true;
                    buttonChanged[b] = true;
                }
                break;
            }
            case InputEvent::Type::MouseWheel:
                s.scrollDelta += e.position;
                break;
            case InputEvent::Type::Text:
                AppendUtf8(s.inputString, e.text);
                break;
            case InputEvent::Type::Composition:
                s.composition = e.text;
                break;
            case InputEvent::Type::Backspace:
                s.inputString.push_back('\b');
                break;
            case InputEvent::Type::Return:
                s.inputString.push_back('\n');
                break;
        }
        if (defer) break;
        queue.pop_front();
    }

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
    if (!s.touches.empty() || touchScreen || !s.mouseAsTouch) {
        s.mouseTouchDown = false;
        return;
    }
    // The left mouse button as touch 0.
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

}  // namespace petri::engine
