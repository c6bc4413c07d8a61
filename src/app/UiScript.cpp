/*
 * Turns a text script into commands and plays them into the game as if a person were at the
 * controls. InstallUiScript reads and parses the whole file first, then hands the commands to a
 * UiScriptPlayer, which the engine calls each frame. The player feeds a ScriptedInput source and
 * waits the number of frames a gesture returns before it takes the next command. Names and units
 * are looked up in the current scene at play time, and world objects are placed on screen through
 * the main camera. Print results go to stdout, problems to stderr or the log.
 */
#include "app/UiScript.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenshotRequests.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "organism/MicroBehaviour.h"

namespace petri {

using engine::Vec2;

std::optional<std::vector<UiScriptCommand>> ParseUiScript(const std::string& text,
                                                          std::string& error) {
    std::vector<UiScriptCommand> out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        // The file is read as raw bytes, so a CRLF line still ends in a carriage return, which
        // would otherwise become part of a click or print name.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        UiScriptCommand c;
        c.line = lineNo;
        bool ok = true;
        if (word == "wait") {
            c.kind = UiScriptCommand::Kind::Wait;
            ok = static_cast<bool>(in >> c.frames) && c.frames >= 0;
        } else if (word == "tap") {
            c.kind = UiScriptCommand::Kind::Tap;
            ok = static_cast<bool>(in >> c.from.x >> c.from.y);
        } else if (word == "click") {
            c.kind = UiScriptCommand::Kind::Click;
            // Takes the rest of the line after the blanks, so a name may hold spaces: click Play
            // Button looks for "Play Button". With nothing left, text stays empty and the line is
            // refused.
            std::getline(in >> std::ws, c.text);
            ok = !c.text.empty();
        } else if (word == "drag") {
            c.kind = UiScriptCommand::Kind::Drag;
            ok = static_cast<bool>(in >> c.from.x >> c.from.y >> c.to.x >> c.to.y);
            // Leaving the step count out gives 10, but a written 0 reaches the next check and is
            // refused.
            if (ok && !(in >> c.frames)) c.frames = 10;
            ok = ok && c.frames > 0;
        } else if (word == "wheel") {
            c.kind = UiScriptCommand::Kind::Wheel;
            ok = static_cast<bool>(in >> c.from.x >> c.from.y >> c.steps) && c.steps != 0.0f;
        } else if (word == "tapunit") {
            c.kind = UiScriptCommand::Kind::TapUnit;
            ok = static_cast<bool>(in >> c.from.x >> c.from.y);
        } else if (word == "type") {
            c.kind = UiScriptCommand::Kind::Type;
            std::getline(in >> std::ws, c.text);
        } else if (word == "paste") {
            // Ctrl+V: the clipboard's text typed into the focused field.
            c.kind = UiScriptCommand::Kind::Paste;
        } else if (word == "screenshot") {
            c.kind = UiScriptCommand::Kind::Screenshot;
            std::getline(in >> std::ws, c.text);
            ok = !c.text.empty();
        } else if (word == "print") {
            c.kind = UiScriptCommand::Kind::Print;
            std::getline(in >> std::ws, c.text);
            ok = !c.text.empty();
        } else if (word == "key") {
            c.kind = UiScriptCommand::Kind::Key;
            std::string name;
            in >> name;
            static const std::pair<const char*, engine::Key> kKeys[] = {
                {"space", engine::Key::Space},   {"escape", engine::Key::Escape},
                {"1", engine::Key::Digit1},      {"2", engine::Key::Digit2},
                {"3", engine::Key::Digit3},      {"4", engine::Key::Digit4},
                {"home", engine::Key::Home}};
            // Starts false, and either table below can set it, so a name found in neither is
            // refused.
            ok = false;
            for (const auto& [keyName, key] : kKeys)
                if (name == keyName) {
                    c.key = key;
                    ok = true;
                }
            // The editing keys reach the focused field as its typed text does.
            static const std::pair<const char*, std::string> kEditKeys[] = {
                {"return", "\n"},
                {"enter", "\n"},
                {"backspace", "\b"},
                {"home", std::string(1, static_cast<char>(engine::EditKey::Home))},
                {"end", std::string(1, static_cast<char>(engine::EditKey::End))},
                {"left", std::string(1, static_cast<char>(engine::EditKey::Left))},
                {"right", std::string(1, static_cast<char>(engine::EditKey::Right))},
                {"delete", std::string(1, static_cast<char>(engine::EditKey::Delete))}};
            // A key of both kinds (home) is pressed and also reaches the focused field, as
            // the keyboard's does.
            for (const auto& [keyName, typed] : kEditKeys)
                if (name == keyName) {
                    // Here ok still tells whether the first table matched. The name return is not
                    // in it, so the command becomes a Type of a newline; home is, so it stays a
                    // Key and carries the typed character in text as well.
                    if (!ok) c.kind = UiScriptCommand::Kind::Type;
                    c.text = typed;
                    ok = true;
                }
        } else if (word == "tilt") {
            c.kind = UiScriptCommand::Kind::Tilt;
            ok = static_cast<bool>(in >> c.from.x >> c.from.y) && std::abs(c.from.x) <= 90.0f &&
                 std::abs(c.from.y) <= 90.0f;
        } else if (word == "signal") {
            c.kind = UiScriptCommand::Kind::Signal;
            std::string name;
            in >> name;
            // The signal number travels in frames, and 0 marks an unknown name, since neither
            // signal is numbered 0.
            c.frames = name == "term" ? SIGTERM : name == "kill" ? SIGKILL : 0;
            ok = c.frames != 0;
        } else if (word == "quit") {
            c.kind = UiScriptCommand::Kind::Quit;
        } else {
            ok = false;
        }
        // One bad line refuses the whole script, so a run does not start on part of it.
        if (!ok) {
            error = "script line " + std::to_string(lineNo) + ": cannot read \"" + raw + "\"";
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

UiScriptPlayer::UiScriptPlayer(std::vector<UiScriptCommand> commands)
    : commands(std::move(commands)) {}

namespace {
bool Shown(const engine::GameObject& go) {
    return go.IsActiveInHierarchy() && !go.IsBeingDestroyed();
}

}  // namespace

// Projects the object's position to the screen, then casts a ray back through that pixel to see
// whether it meets the same object. CentreOf, PrintObjects and the web probe share this test, so a
// change here alters what they all call tappable.
std::optional<Vec2> TappablePoint(engine::GameObject& go) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->WorldToScreenPoint(go.GetTransform().Position());
    const Vec2 point{p.x, p.y};
    // The range is half-open: on a screen 540 pixels wide, x may be 0 but 540 is already outside.
    if (point.x < 0.0f || point.y < 0.0f ||
        point.x >= static_cast<float>(engine::Device::ScreenWidth()) ||
        point.y >= static_cast<float>(engine::Device::ScreenHeight()))
        return std::nullopt;
    if (engine::EventSystem* events = engine::EventSystem::Current())
        if (!events->RaycastAll(point).empty()) return std::nullopt;
    const engine::ViewRay ray = camera->ScreenPointToRay(point);
    // The mask has one bit set, so layer 3 gives 8, and bodies on other layers neither block nor
    // answer the ray.
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                              1u << go.GetLayer());
    if (!hit || hit->gameObject != &go) return std::nullopt;
    return point;
}

namespace {

// The centre of the shown UI object called `name`, or else the place of the largest world
// object of that name a tap would reach.
std::optional<Vec2> CentreOf(const std::string& name) {
    // UI objects get a pass of their own first, so a widget wins over a world object of the same
    // name wherever the two stand in the scene's list. Among widgets the first one listed is
    // taken.
    for (engine::GameObject* go : engine::Engine::Get().CurrentScene().Objects()) {
        if (go->GetName() != name || !Shown(*go)) continue;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&go->GetTransform())) {
            // Widgets seen through a render view are tapped where they are seen.
            if (auto shown = engine::EventSystem::ShownRect(*rect)) return shown->Center();
            return rect->ScreenRect().Center();
        }
    }
    // Of the world objects a tap reaches, the largest: the easiest for a finger to hit and
    // the clearest to see afterwards.
    std::optional<Vec2> best;
    float bestSize = 0.0f;
    for (engine::GameObject* go : engine::Engine::Get().CurrentScene().Objects()) {
        if (go->GetName() != name || !Shown(*go)) continue;
        if (dynamic_cast<engine::RectTransform*>(&go->GetTransform())) continue;
        const float size = go->GetTransform().LossyScale().x;
        // Sizes are compared before TappablePoint, which may cast a ray, so smaller candidates are
        // dropped cheaply. With sizes 2, 5, 3 the third is skipped if the second was tappable; an
        // equal size keeps the earlier object.
        if (best && size <= bestSize) continue;
        if (auto p = TappablePoint(*go)) {
            best = p;
            bestSize = size;
        }
    }
    return best;
}
}  // namespace

// The unit drawn nearest `point` on the dish's camera, and where it is drawn.
struct DrawnUnit {
    engine::Transform* unit = nullptr;
    Vec2 at{0.0f};
};
static DrawnUnit UnitNearest(Vec2 point) {
    DrawnUnit best;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return best;
    float bestDistance = 0.0f;
    for (engine::GameObject* go : engine::Engine::Get().CurrentScene().Objects()) {
        if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        if (!go->GetComponent<MicroBehaviour>()) continue;
        const engine::Vec3 s = camera->WorldToScreenPoint(go->GetTransform().Position());
        const float d = glm::length(Vec2(s) - point);
        // The first unit is taken whatever its distance, so the starting 0 in bestDistance is
        // never compared.
        if (!best.unit || d < bestDistance) {
            best = {&go->GetTransform(), Vec2(s)};
            bestDistance = d;
        }
    }
    return best;
}

// Projects the unit's position afresh, so the line tells where it is at the time of printing, not
// where it was tapped. A null unit, an inactive one and a missing camera all print the same gone
// line.
static void PrintTapped(engine::Transform* unit) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!unit || !camera || !unit->GetGameObject().IsActiveInHierarchy()) {
        std::printf("unit tapped gone\n");
    } else {
        const engine::Vec3 s = camera->WorldToScreenPoint(unit->Position());
        std::printf("unit tapped %.1f %.1f\n", static_cast<double>(s.x), static_cast<double>(s.y));
    }
    // Flushed at once, because stdout into a pipe is buffered and a later signal kill would lose
    // the line.
    std::fflush(stdout);
}

// One line per shown object of that name: for a UI object, where it is seen (pixels from
// the bottom-left) and its text (its own label, or its first child's, as on a button); for
// a world object (a unit), the point where a tap reaches it. A journey checks a
// screenshot against these.
static void PrintObjects(const std::string& name) {
    bool any = false;
    for (engine::GameObject* go : engine::Engine::Get().CurrentScene().Objects()) {
        if (go->GetName() != name || !go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&go->GetTransform());
        if (!rect) {
            // A world object: where a tap would reach it, or that no tap can.
            if (auto p = TappablePoint(*go))
                std::printf("world %s %d %d\n", name.c_str(), static_cast<int>(p->x),
                            static_cast<int>(p->y));
            else
                std::printf("world %s untappable\n", name.c_str());
            any = true;
            continue;
        }
        const auto shown = engine::EventSystem::ShownRect(*rect);
        const engine::UiRect r = shown ? *shown : rect->ScreenRect();
        const engine::Text* text = go->GetComponent<engine::Text>();
        if (!text && go->GetTransform().ChildCount() > 0)
            text = go->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>();
        // The casts cut off fractions, so a box at 12.8 prints 12. The bar splits the numbers from
        // the text, which may hold spaces.
        std::printf("ui %s %d %d %d %d|%s\n", name.c_str(), static_cast<int>(r.x),
                    static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height),
                    text ? text->GetText().c_str() : "");
        any = true;
    }
    // The line begins with ui even if the name belongs to world objects, since nothing shown was
    // found to tell the kind.
    if (!any) std::printf("ui %s hidden\n", name.c_str());
    std::fflush(stdout);
}

// Plays commands until one asks for frames to pass. After wait 2, the next two calls only count
// down, and the following command runs on the third.
void UiScriptPlayer::LateFrame(float) {
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    engine::InputSystem& system = engine::InputSystem::Ensure(engine::Engine::Get());
    auto* input = dynamic_cast<engine::ScriptedInput*>(&system.Source());
    if (!input) input = engine::InputSystem::UseScripted();
    // Commands that leave waitFrames at 0, such as print or screenshot, are followed by the next
    // one in the same frame.
    while (next < commands.size() && waitFrames <= 0) {
        // The index moves on before the command runs, so a return from inside the switch does not
        // play it again. The reference stays valid because the player does not change the list
        // while playing.
        const UiScriptCommand& c = commands[next++];
        switch (c.kind) {
            case UiScriptCommand::Kind::Wait:
                waitFrames = c.frames;
                break;
            case UiScriptCommand::Kind::Tap:
                waitFrames = input->Tap(c.from);
                break;
            case UiScriptCommand::Kind::Click:
                // The name is looked up once, now. A miss is logged and the script goes straight
                // on, so a panel that takes time to open needs a wait before its click.
                if (auto p = CentreOf(c.text)) {
                    waitFrames = input->Tap(*p);
                } else {
                    engine::Log::Debug("script line " + std::to_string(c.line) +
                                       ": no active UI object named " + c.text);
                }
                break;
            case UiScriptCommand::Kind::Drag:
                waitFrames = input->Drag(c.from, c.to, c.frames);
                break;
            case UiScriptCommand::Kind::Wheel:
                waitFrames = input->Wheel(c.from, c.steps);
                break;
            case UiScriptCommand::Kind::TapUnit:
                if (DrawnUnit u = UnitNearest(c.from); u.unit) {
                    // Kept in a handle, not a bare pointer, because the unit may be gone by the
                    // time print tapped asks for it.
                    tappedUnit = u.unit;
                    waitFrames = input->Tap(u.at);
                } else {
                    engine::Log::Debug("script line " + std::to_string(c.line) +
                                       ": no unit in the dish");
                }
                break;
            case UiScriptCommand::Kind::Type:
                waitFrames = input->Type(c.text);
                break;
            case UiScriptCommand::Kind::Paste: {
                waitFrames = input->Type(engine::Clipboard::PastedLine());
                break;
            }
            case UiScriptCommand::Kind::Screenshot:
                engine::ScreenshotRequests::Request(c.text);
                break;
            case UiScriptCommand::Kind::Print:
                if (c.text == "tapped") {
                    PrintTapped(tappedUnit.Get());
                } else {
                    PrintObjects(c.text);
                }
                break;
            case UiScriptCommand::Kind::Key:
                waitFrames = input->PressKey(c.key);
                // Of the keys the parser accepts, home alone has text here. Its press and its
                // typing both start in this frame, so the longer of the two waits covers both.
                if (!c.text.empty()) waitFrames = std::max(waitFrames, input->Type(c.text));
                break;
            case UiScriptCommand::Kind::Tilt:
                // Where a desktop has no sensor its platform reads the simulated tilt each
                // frame; without a window nothing does, so the gravity is set here as well.
                engine::Device::SetSimulatedTilt(c.from);
                engine::Device::SetGyroGravity(engine::Device::TiltedGravity(c.from));
                engine::Device::SetGyroRotationRate(engine::Vec3(0.0f));
                break;
            case UiScriptCommand::Kind::Signal:
                std::fprintf(stderr, "petri: script: %s at frame %llu\n",
                             c.frames == SIGKILL ? "SIGKILL" : "SIGTERM",
                             static_cast<unsigned long long>(engine::Time::FrameCount()));
                // Flushed before the raise, because SIGKILL ends the process with no chance to
                // write out buffered output.
                std::fflush(stderr);
                std::fflush(stdout);
                std::raise(c.frames);
                // With SIGTERM handled, raise comes back here; leaving the loop lets the frame
                // finish before later commands play.
                return;
            case UiScriptCommand::Kind::Quit:
                engine::Engine::Get().Quit();
                return;
        }
    }
}

// Reads and parses everything before touching the engine, so a failure leaves it as it was; main
// then exits with code 2.
bool InstallUiScript(engine::Engine& engine, const std::string& path) {
    std::string text;
    try {
        text = engine::TextFile::ReadAllBytes(path);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "petri: cannot read the script: %s\n", e.what());
        return false;
    }
    std::string error;
    auto commands = ParseUiScript(text, error);
    if (!commands) {
        std::fprintf(stderr, "petri: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    engine::InputSystem::Ensure(engine);
    engine.AddSystem(std::make_unique<UiScriptPlayer>(std::move(*commands)));
    return true;
}

}  // namespace petri
