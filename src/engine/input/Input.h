#pragma once
// The pointer and keyboard state of the current frame, as game code reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace petri::engine {

/// Phase of a touch in the current frame.
enum class TouchPhase {
    Began,       ///< the finger touched down this frame
    Moved,       ///< the finger moved this frame
    Stationary,  ///< the finger is down and did not move this frame
    Ended,       ///< the finger was lifted this frame (last frame it is reported)
    Canceled,    ///< the system cancelled the touch this frame (last frame it is reported)
};

/// One finger on the screen. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    /// Movement since the previous frame, in pixels (zero in the Began frame).
    Vec2 deltaPosition{0.0f};
    /// Seconds since the previous frame's report of this touch.
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
};

/// Read-only view of the input of the current frame. The InputSystem fills it at the
/// start of each frame (before any physics step or Update), so every reader in a frame
/// sees the same state. Where the device reports no touch screen, the left mouse button
/// is reported as touch 0 (see SetMouseAsTouch).
class Input {
public:
    // ---- touches ----
    /// Number of touches reported this frame (including ones that ended this frame).
    static int TouchCount();
    /// The touch at `index` (0..TouchCount()-1), in the order fingers went down. Out of
    /// range logs and returns a default touch in phase Canceled.
    static Touch GetTouch(int index);
    /// All touches of this frame.
    static const std::vector<Touch>& Touches();

    // ---- mouse ----
    /// Mouse position in screen pixels (origin bottom-left, y up).
    static Vec2 MousePosition();
    /// Wheel steps this frame (y positive away from the user).
    static Vec2 MouseScrollDelta();
    /// Button 0 left, 1 right, 2 middle: held this frame.
    static bool GetMouseButton(int button);
    /// Went down this frame.
    static bool GetMouseButtonDown(int button);
    /// Went up this frame.
    static bool GetMouseButtonUp(int button);
    /// Whether a device without a touch screen reports the left mouse button as touch 0.
    /// On by default. Real touch events always take precedence while a finger is down.
    static void SetMouseAsTouch(bool on);
    static bool MouseAsTouch();

    // ---- keys ----
    /// The key went down this frame (a desktop keyboard; never on a touch-only device).
    static bool GetKeyDown(Key key);

    // ---- text ----
    /// Text typed this frame, UTF-8. A backspace appears as '\b' and return as '\n', in the
    /// order they were typed, so a field can replay the frame's keys exactly.
    static const std::string& InputString();
    /// The input method's uncommitted text (shown in the focused field, not yet typed).
    static const std::string& CompositionString();
    /// True while a text field wants typed text; the desktop backend starts or stops its
    /// text input (and the on-screen keyboard on a phone) from it.
    static bool TextInputActive();
    static void SetTextInputActive(bool on);

    /// Clears all state (tests; a new InputSystem starts clear). Needs a live engine.
    static void Reset();

private:
    friend class InputSystem;
    struct State;
    static State& S();
};

}  // namespace petri::engine
