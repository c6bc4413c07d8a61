#pragma once
// Plays a script of clicks, drags, typing and waits into the UI, for end-to-end runs.
//
// One command a line; '#' starts a comment. Points are screen pixels with the origin at
// the bottom-left corner (the engine's input convention).
//   wait N                 do nothing for N frames (drawn frames, not seconds)
//   tap X Y                press and release at a point
//   click NAME             tap the centre of the active UI object called NAME, or else
//                          the largest object of the dish called NAME (a unit) that a tap
//                          reaches, where it shows
//   drag X1 Y1 X2 Y2 [N]   press, move in N steps (default 10), release
//   type TEXT              type the rest of the line into the focused field
//   paste                  type the clipboard's text (one line) into the focused field, as Ctrl+V
//   key NAME               press a key: space, escape, home, 1, 2, 3 or 4; in the focused
//                          field also return (or enter), backspace, delete, left, right,
//                          home and end (home is both, as on a keyboard)
//   wheel X Y STEPS        the mouse over a point turns its wheel (positive zooms in)
//   tapunit X Y            tap the unit drawn nearest the point, where the dish's camera
//                          shows it, and remember it as the tapped unit
//   screenshot FILE        write a PNG of this frame
//   print NAME             print where each shown object called NAME is (and its text);
//                          print tapped: where the tapped unit is drawn now ("unit tapped
//                          X Y", or "unit tapped gone")
//   tilt X Y               tilt the simulated device lying flat by X degrees (pitch) and
//                          Y degrees (roll), as the arrow keys would, and hold it there
//   signal term|kill       print the frame ("petri: script: SIGTERM at frame N") and
//                          send the process that signal: a kill at a chosen frame, for
//                          tests of what a killed run keeps
//   quit                   end the run after this frame

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"

namespace petri::engine {
class Transform;
}

namespace petri {

struct UiScriptCommand {
    enum class Kind {
        Wait, Tap, Click, Drag, Type, Paste, Key, Wheel, TapUnit, Screenshot, Print, Tilt,
        Signal, Quit
    };
    Kind kind = Kind::Wait;
    int frames = 0;                // Wait; steps for Drag; the signal for Signal
    engine::Vec2 from{0.0f};       // Tap, Drag; degrees for Tilt
    engine::Vec2 to{0.0f};         // Drag
    float steps = 0.0f;            // Wheel
    std::string text;              // Click (object name), Type
    engine::Key key = engine::Key::Space;  // Key
    int line = 0;
};

/// Parses script text. On a bad line returns nullopt and sets `error` to a message that
/// names the line.
std::optional<std::vector<UiScriptCommand>> ParseUiScript(const std::string& text,
                                                          std::string& error);

/// Feeds the commands into a scripted input source, one step per frame, resolving object
/// names when their step comes (so a click can wait for a panel that opens later).
class UiScriptPlayer : public engine::EngineSystem {
public:
    explicit UiScriptPlayer(std::vector<UiScriptCommand> commands);
    void LateFrame(float dt) override;
    bool Finished() const { return next >= commands.size() && waitFrames <= 0; }

private:
    std::vector<UiScriptCommand> commands;
    std::size_t next = 0;
    int waitFrames = 0;
    engine::Handle<engine::Transform> tappedUnit;
};

/// Where an object of the world (a unit in the dish) shows through the main camera, when
/// a tap there reaches it: on screen, under no interface, and the first body a ray from
/// that point meets on the object's layer (pixels from the bottom-left).
std::optional<engine::Vec2> TappablePoint(engine::GameObject& go);

/// Reads the script file and adds a player for it to the engine. Prints the problem and
/// returns false when the file cannot be read or a line is bad.
bool InstallUiScript(engine::Engine& engine, const std::string& path);

}  // namespace petri
