/*
 * Answers game code's questions about the current frame from the state held by the live
 * InputSystem. The accessors compute almost nothing: they reach that state through S() and return
 * or search what is stored there. The few setters write flags into the same state.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace petri::engine {

// Looked up on each call, so no reference to an earlier system's state is kept here.
Input::State& Input::S() {
    InputSystem* system = InputSystem::Find();
    if (!system)
        detail::AssertFailed("InputSystem::Find()",
                             "Input used with no input system: the engine's standard systems "
                             "were not added",
                             __FILE__, __LINE__);
    return *system->state;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Debug("Input::GetTouch: no touch at index " + std::to_string(index));
        Touch none;
        // A default Touch has phase Began, which callers would take for a new finger.
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return t[static_cast<std::size_t>(index)];
}

// Refers to the live list, not a snapshot; copy it to keep touches for later.
const std::vector<Touch>& Input::Touches() { return S().touches; }

Vec2 Input::MousePosition() { return S().mousePosition; }
Vec2 Input::MouseScrollDelta() { return S().scrollDelta; }

namespace {
// Callers test this first, so a bad button gives false without indexing the arrays or needing an
// input system.
bool ValidButton(int button) { return button >= 0 && button < InputState::kButtons; }
}  // namespace

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().buttonHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().buttonDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().buttonUp[static_cast<std::size_t>(button)];
}

void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
bool Input::MouseAsTouch() { return S().mouseAsTouch; }

bool Input::GetKeyDown(Key key) {
    const auto& keys = S().keysDown;
    // Holds only keys that went down, so a held key cannot be queried here.
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const std::string& Input::InputString() { return S().inputString; }
const std::string& Input::CompositionString() { return S().composition; }
bool Input::TextInputActive() { return S().textInputActive; }
void Input::SetTextInputActive(bool on) { S().textInputActive = on; }

// Replaces the whole state, so the mouse-as-touch and text-input flags also return to their
// initial values.
void Input::Reset() { S() = State{}; }

}  // namespace petri::engine
