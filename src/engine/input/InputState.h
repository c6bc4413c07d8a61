#pragma once
// The data behind Input (engine internal: only Input and the InputSystem include it).

#include <array>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace petri::engine {

struct InputState {
    static constexpr int kButtons = 3;
};

struct Input::State {
    // Touches reported this frame, in the order their fingers went down.
    std::vector<Touch> touches;
    // Positions at the start of the frame, parallel to `realTouches`.
    std::vector<Touch> realTouches;
    std::vector<Vec2> framePrev;
    Vec2 mousePosition{0.0f};
    Vec2 scrollDelta{0.0f};
    std::array<bool, InputState::kButtons> buttonHeld{};
    std::array<bool, InputState::kButtons> buttonDown{};
    std::array<bool, InputState::kButtons> buttonUp{};
    bool mouseAsTouch = true;
    bool mouseTouchDown = false;
    Vec2 mouseTouchPrev{0.0f};
    std::vector<Key> keysDown;
    std::string inputString;
    std::string composition;
    bool textInputActive = false;
};

}  // namespace petri::engine
