#pragma once
// One raw input event, as a backend or a script hands it to the input layer.

#include <string>

#include "engine/core/Math.h"

namespace petri::engine {

/// The keys game code may ask about (shortcuts on a desktop); others are not reported.
enum class Key { Space, Escape, Digit1, Digit2, Digit3, Digit4, Home };

/// Keys that move the caret or delete in a focused text field. They reach the field in
/// the frame's typed text, in order with the characters, as these control characters
/// (readline's): Home ^A, End ^E, Left ^B, Right ^F, Delete ^D. A field never takes a
/// control character as text.
enum class EditKey : char { Home = '\x01', End = '\x05', Left = '\x02', Right = '\x06', Delete = '\x04' };

/// Whether `c` is one of the EditKey characters.
constexpr bool IsEditKeyChar(char c) {
    return c == '\x01' || c == '\x05' || c == '\x02' || c == '\x06' || c == '\x04';
}

/// A raw input event. Positions are screen pixels with the origin at the bottom-left
/// corner and y growing upwards (backends whose windows count from the top flip y).
struct InputEvent {
    enum class Type {
        TouchDown,    ///< finger `id` touched the screen at `position`
        TouchMove,    ///< finger `id` moved to `position`
        TouchUp,      ///< finger `id` left the screen at `position`
        TouchCancel,  ///< the system took finger `id` away (e.g. a gesture overlay)
        MouseMove,    ///< the mouse moved to `position`
        MouseDown,    ///< mouse button `id` (0 left, 1 right, 2 middle) went down at `position`
        MouseUp,      ///< mouse button `id` went up at `position`
        MouseWheel,   ///< wheel turned by `position` (x and y steps; y up is positive)
        Text,         ///< `text` (UTF-8) was typed or committed by the input method
        Composition,  ///< the input method's uncommitted text is now `text`
        Backspace,    ///< the delete-backwards key
        Return,       ///< the return or enter key
        KeyDown,      ///< key `id` (a Key value) went down
        Edit,         ///< editing key `id` (an EditKey value) went down
    };

    Type type = Type::MouseMove;
    int id = 0;
    Vec2 position{0.0f};
    std::string text;

    static InputEvent TouchDown(int finger, Vec2 p) { return {Type::TouchDown, finger, p, {}}; }
    static InputEvent TouchMove(int finger, Vec2 p) { return {Type::TouchMove, finger, p, {}}; }
    static InputEvent TouchUp(int finger, Vec2 p) { return {Type::TouchUp, finger, p, {}}; }
    static InputEvent MouseMove(Vec2 p) { return {Type::MouseMove, 0, p, {}}; }
    static InputEvent MouseDown(int button, Vec2 p) { return {Type::MouseDown, button, p, {}}; }
    static InputEvent MouseUp(int button, Vec2 p) { return {Type::MouseUp, button, p, {}}; }
    static InputEvent TextInput(std::string s) { return {Type::Text, 0, {}, std::move(s)}; }
    static InputEvent KeyPress(Key key) { return {Type::KeyDown, static_cast<int>(key), {}, {}}; }
};

}  // namespace petri::engine
