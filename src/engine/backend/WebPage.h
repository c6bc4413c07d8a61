#pragma once
// What the game asks of the page around it: vibration for haptic ticks, the clipboard, the
// on-screen keyboard, and telling the page when the first frame is on screen.

namespace petri::engine::backend {

class WebPage {
public:
    /// Installs the page's vibration as the rumble handler and the page's clipboard as the
    /// engine's clipboard.
    static void Install();
    /// True when the browser draws the page's WebGL on the CPU (no usable GPU), where
    /// every pixel of a frame costs: the page then draws fewer of them.
    static bool SoftwareWebGl();
    /// Tells the page that the game has drawn its first frame (it takes down its loading
    /// screen and notes the time).
    static void FirstFrameDrawn();
    /// Focuses (or lets go of) the page's hidden text box while a text field edits, so a
    /// phone raises its on-screen keyboard; what is typed there reaches the game as text
    /// input and Backspace keys.
    static void ShowKeyboard(bool show);
};

}  // namespace petri::engine::backend
