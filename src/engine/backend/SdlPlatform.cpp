/*
 * Runs the window, the GL context and SDL's optional devices, and turns SDL's events into engine
 * input. Open starts SDL, makes the window and context, then hooks rumble and the clipboard into
 * the engine; the destructor undoes this in reverse dependency order. PumpEvents is meant to run
 * once a frame: it drains the event queue first, then refreshes the motion sensors, text input and
 * the screensaver from the state those events left. Positions are converted on the way in, from
 * SDL's top-left origin to drawable pixels counted from the bottom left. The rumble devices live
 * at file level because the rumble handler is a plain function.
 */
#include "engine/backend/SdlPlatform.h"

#include <optional>

#include "engine/backend/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include "engine/backend/WebPage.h"
#endif

namespace petri::engine::backend {

namespace {

// The keys the engine reports to game code as shortcuts.
std::optional<Key> ShortcutKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        // The number row and the keypad give different SDL key codes, so both are listed to act as
        // the same digit.
        case SDLK_1: case SDLK_KP_1: return Key::Digit1;
        case SDLK_2: case SDLK_KP_2: return Key::Digit2;
        case SDLK_3: case SDLK_KP_3: return Key::Digit3;
        case SDLK_4: case SDLK_KP_4: return Key::Digit4;
        case SDLK_HOME: return Key::Home;
        default: return std::nullopt;
    }
}

// The keys that move the caret or delete in a focused text field.
std::optional<EditKey> EditingKey(SDL_Keycode code) {
    switch (code) {
        // Home is also a shortcut key. PumpEvents asks for the editing meaning first and takes it
        // only while text input is on, so the same key does one thing in a field and another
        // outside it.
        case SDLK_HOME: return EditKey::Home;
        case SDLK_END: return EditKey::End;
        case SDLK_LEFT: return EditKey::Left;
        case SDLK_RIGHT: return EditKey::Right;
        case SDLK_DELETE: return EditKey::Delete;
        default: return std::nullopt;
    }
}

// Degrees per second the arrow keys tilt the simulated device, and the largest tilt.
constexpr float kTiltRate = 45.0f;
constexpr float kMaxTilt = 60.0f;

// Shared by RumbleImpact and the platform object: Open fills at most one of the two, and the
// destructor closes it and sets both back to null so a later Open starts afresh.
SDL_Haptic* haptic = nullptr;
SDL_GameController* controller = nullptr;

// Plays one short pulse whose force and length both grow with the strength: 0.3 for 40 ms, 0.6 for
// 70 ms, full for 110 ms. An open game controller is preferred over the separate haptic device.
void RumbleImpact(HapticImpact strength) {
    float power = strength == HapticImpact::Light    ? 0.3f
                  : strength == HapticImpact::Medium ? 0.6f
                                                     : 1.0f;
    Uint32 ms = strength == HapticImpact::Light ? 40 : strength == HapticImpact::Medium ? 70 : 110;
    if (controller) {
        // The controller takes 16-bit motor levels, so a light impact becomes 0.3 × 65535, cut to
        // 19660. Both motors get the same level.
        auto level = static_cast<Uint16>(power * 0xFFFF);
        SDL_GameControllerRumble(controller, level, level, ms);
    } else if (haptic) {
        SDL_HapticRumblePlay(haptic, power, ms);
    }
}

// SDL reports success as 0, so any other result is passed on as a refusal.
ClipboardCopy SetSystemClipboard(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0 ? ClipboardCopy::Copied : ClipboardCopy::Refused;
}

std::string GetSystemClipboard() {
    // SDL hands over an allocated string that the caller must release with SDL_free, hence the
    // copy before returning.
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace

// Also cleans up after an Open that stopped halfway, since each step is guarded by its own member.
// The handlers are unhooked before their devices close, the context goes before its window, and
// SDL_Quit comes last. Whatever owns GL objects has to be destroyed earlier, while the context
// still exists.
SdlPlatform::~SdlPlatform() {
    Clipboard::SetBackend(nullptr, nullptr);
    Haptics::SetRumbleHandler(nullptr);
    if (haptic) SDL_HapticClose(haptic);
    if (controller) SDL_GameControllerClose(controller);
    haptic = nullptr;
    controller = nullptr;
    if (accelerometer) SDL_SensorClose(accelerometer);
    if (gyroscope) SDL_SensorClose(gyroscope);
    if (textInputOn) SDL_StopTextInput();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (started) SDL_Quit();
}

// After a false return the object may still hold a started SDL or a window; the destructor
// releases them, so the caller only has to drop the object.
bool SdlPlatform::Open(const std::string& title, int width, int height, bool vsync) {
    // Hints are set before SDL_Init so that they are in force when the video system starts.
    // UpdateScreenSaver later makes the actual choice about the screensaver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touch and mouse stay separate: the engine makes the mouse stand for touch 0 itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Debug(std::string("Desktop: SDL cannot start: ") + SDL_GetError());
        return false;
    }
    // Set right after SDL_Init succeeds, so that the destructor calls SDL_Quit even when the
    // window or the context fails below.
    started = true;
    // Optional devices: missing ones only mean no rumble or a simulated gyroscope.
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

#ifdef __EMSCRIPTEN__
    // In the browser: OpenGL ES 3.0, that is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Like the version and profile above, these attributes only affect windows and contexts
    // created afterwards, so they must stay ahead of SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Debug(std::string("Desktop: cannot open a window: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Debug(std::string("Desktop: no OpenGL context of the needed version: ") +
                   SDL_GetError());
        return false;
    }
    // The swap interval and the glGetString calls below act on the current context, so it is made
    // current first.
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    Log::Debug(std::string("Desktop: OpenGL ") +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    UpdateDrawableSize();
    // When the display reports no usable density, Device keeps the value it had.
    float hdpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0) Device::SetDpi(hdpi);

    OpenSensors();
    // Takes the first controller that opens; one that fails to open leaves the pointer null and
    // the search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    if (!controller && SDL_NumHaptics() > 0) {
        haptic = SDL_HapticOpen(0);
        // A haptic device that cannot do simple rumble is closed again, so a non-null pointer
        // means RumbleImpact can play on it.
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
    // The handler is installed only when there is something to shake, while the clipboard
    // functions are installed in any case.
    if (controller || haptic) Haptics::SetRumbleHandler(&RumbleImpact);
    Clipboard::SetBackend(&SetSystemClipboard, &GetSystemClipboard);
    UpdateScreenSaver();
    return true;
}

// Keeps the first accelerometer and the first gyroscope that open. Either one alone makes
// HasSensor true, which turns the arrow-key simulation off.
void SdlPlatform::OpenSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type == SDL_SENSOR_ACCEL && !accelerometer) accelerometer = SDL_SensorOpen(i);
        if (type == SDL_SENSOR_GYRO && !gyroscope) gyroscope = SDL_SensorOpen(i);
    }
    if (HasSensor()) Log::Debug("Desktop: using the device's motion sensors");
}

void SdlPlatform::UpdateDrawableSize() {
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas's pixels itself (within its pixel budget); SDL would
    // report the CSS size times the device pixel ratio instead.
    emscripten_get_canvas_element_size("#canvas", &drawableWidth, &drawableHeight);
#else
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
#endif
    // Keeps both sides at 1 or more, because UpdateTextInput divides by them.
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    Device::SetScreenSize(drawableWidth, drawableHeight);
}

Vec2 SdlPlatform::ToPixels(int x, int y) const {
    // Mouse positions come in window units from the top; the engine counts drawable
    // pixels from the bottom.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // With a window of 800 × 600 and a drawable of 1600 × 1200 both factors are 2, so the mouse at
    // (100, 50) becomes (200, 1100).
    float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx,
            static_cast<float>(drawableHeight) - static_cast<float>(y) * sy};
}

// A quit request does not cut the loop short: the remaining events are still delivered and the
// per-frame updates still run before false is returned.
bool SdlPlatform::PumpEvents(InputSource& input, float dt) {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateDrawableSize();
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL made up from touches are dropped here and for the buttons,
                // as the fingers already arrive as touch events of their own.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.Push(InputEvent::MouseMove(ToPixels(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Engine buttons are 0 left, 1 right, 2 middle; others, such as side buttons, map
                // to -1 and are ignored.
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                Vec2 p = ToPixels(e.button.x, e.button.y);
                input.Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, p)
                                                         : InputEvent::MouseUp(button, p));
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent w;
                w.type = InputEvent::Type::MouseWheel;
                // For a wheel event the position field carries the scroll amounts, not a place on
                // the screen.
                w.position = Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
                input.Push(w);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window from its top left, so they scale
                // straight to drawable pixels with y flipped: 0.25 down a height of 1200 is 900
                // from the bottom.
                Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth),
                       (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight));
                // Finger ids are large and sparse; the low bits keep them apart.
                int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                InputEvent t = e.type == SDL_FINGERDOWN     ? InputEvent::TouchDown(id, p)
                               : e.type == SDL_FINGERMOTION ? InputEvent::TouchMove(id, p)
                                                            : InputEvent::TouchUp(id, p);
                input.Push(t);
                break;
            }
            case SDL_TEXTINPUT:
                input.Push(InputEvent::TextInput(e.text.text));
                break;
            case SDL_TEXTEDITING: {
                // The input method's unfinished text travels separately from committed text, which
                // comes as SDL_TEXTINPUT.
                InputEvent c;
                c.type = InputEvent::Type::Composition;
                c.text = e.edit.text;
                input.Push(c);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    InputEvent b;
                    b.type = InputEvent::Type::Backspace;
                    input.Push(b);
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    InputEvent r;
                    r.type = InputEvent::Type::Return;
                    input.Push(r);
                } else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) &&
                           textInputOn) {
                    // Paste: the clipboard's text arrives as typed text, its lines as one.
                    const std::string text = Clipboard::PastedLine();
                    if (!text.empty()) input.Push(InputEvent::TextInput(text));
                } else if (auto edit = EditingKey(e.key.keysym.sym); edit && textInputOn) {
                    // Key repeats are let through here, so holding an arrow or Delete keeps acting
                    // on the field.
                    InputEvent k;
                    k.type = InputEvent::Type::Edit;
                    k.id = static_cast<int>(*edit);
                    input.Push(k);
                } else if (auto key = ShortcutKey(e.key.keysym.sym); key && !e.key.repeat) {
                    // Repeats are filtered out, so a held shortcut key fires once per press.
                    input.Push(InputEvent::KeyPress(*key));
                }
                break;
            default:
                break;
        }
    }
    // Must follow the event loop: polling is what brings SDL's keyboard state, read by the tilt
    // simulation, up to date.
    UpdateSensors(dt);
    UpdateTextInput();
    UpdateScreenSaver();
    return keepRunning;
}

// Feeds Device from the real sensors when there are any, otherwise from the simulated tilt. With
// only one real sensor, just that sensor's value is updated.
void SdlPlatform::UpdateSensors(float dt) {
    if (HasSensor()) {
        float data[3] = {0, 0, 0};
        if (accelerometer && SDL_SensorGetData(accelerometer, data, 3) == 0) {
            // Metres per second squared to multiples of g, pointing where gravity pulls.
            Device::SetGyroGravity(Vec3(data[0], data[1], data[2]) / -SDL_STANDARD_GRAVITY);
        }
        if (gyroscope && SDL_SensorGetData(gyroscope, data, 3) == 0)
            Device::SetGyroRotationRate(Vec3(data[0], data[1], data[2]));
        return;
    }
    // No sensor: the arrow keys tilt a simulated device lying flat (0 tilt at start).
    // The tilt lives in Device, so a UI script can tilt the same simulated device.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Kept so that the rate below measures only what the keys changed this frame.
    const Vec2 before = Device::SimulatedTilt();
    Vec2 tilt = before;
    // While a field is being edited the arrows move its caret, so they leave the tilt alone.
    if (!Input::TextInputActive())
        tilt = TiltStep(tilt, keys[SDL_SCANCODE_UP], keys[SDL_SCANCODE_DOWN],
                        keys[SDL_SCANCODE_LEFT], keys[SDL_SCANCODE_RIGHT], dt);
    Device::SetSimulatedTilt(tilt);
    Device::SetGyroGravity(TiltedGravity(tilt));
    // The rate is in radians per second: Right held for 0.1 s changes the tilt by -4.5 degrees,
    // giving about -0.785. It drops to zero once the tilt rests at its limit, and a zero dt is
    // kept out of the division.
    Vec2 rate = dt > 0 ? glm::radians(tilt - before) / dt : Vec2(0.0f);
    Device::SetGyroRotationRate(Vec3(rate.x, rate.y, 0.0f));
}

// Opposite keys held together cancel out.
Vec2 SdlPlatform::TiltStep(Vec2 tilt, bool up, bool down, bool left, bool right, float dt) {
    if (up) tilt.x += kTiltRate * dt;
    if (down) tilt.x -= kTiltRate * dt;
    // The cameras look down -Z with +Y up, so the picture's right is world -X: Right
    // tilts gravity towards -X, where the units then roll on screen.
    if (right) tilt.y -= kTiltRate * dt;
    if (left) tilt.y += kTiltRate * dt;
    // Each axis is limited by itself: a pitch of 59 with Up held for 0.1 s reaches 63.5 and is cut
    // to 60.
    return glm::clamp(tilt, Vec2(-kMaxTilt), Vec2(kMaxTilt));
}

Vec3 SdlPlatform::TiltedGravity(Vec2 tilt) { return Device::TiltedGravity(tilt); }

void SdlPlatform::UpdateTextInput() {
    bool want = Input::TextInputActive();
    // SDL and the page's keyboard are told only when the wish changes, not on each frame.
    if (want != textInputOn) {
        textInputOn = want;
        if (want) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
#ifdef __EMSCRIPTEN__
        WebPage::ShowKeyboard(want);
#endif
    }
    if (!textInputOn) return;
    // The input method's candidate window opens under the field being edited.
    const InputField* field = InputField::Focused();
    // Without a focused field, or with one that has no RectTransform, the candidate window stays
    // where it was last put.
    const auto* rect = field ? dynamic_cast<const RectTransform*>(&field->GetTransform()) : nullptr;
    if (!rect) return;
    UiRect r = rect->ScreenRect();
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(ww) / static_cast<float>(drawableWidth);
    float sy = static_cast<float>(wh) / static_cast<float>(drawableHeight);
    // ToPixels in reverse, from drawable pixels to window units, measured to the field's top edge.
    // With the drawable twice the window's size and 1200 high, a field at (200, 100) sized 400 ×
    // 60 gives x 100, y (1200 - 160) × 0.5 = 520, width 200 and height 30.
    SDL_Rect area{static_cast<int>(r.x * sx),
                  static_cast<int>((static_cast<float>(drawableHeight) - (r.y + r.height)) * sy),
                  static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
    // SDL hears about the area only when it moved or changed size.
    if (area.x != imeArea.x || area.y != imeArea.y || area.w != imeArea.w || area.h != imeArea.h) {
        imeArea = area;
        SDL_SetTextInputRect(&imeArea);
    }
}

void SdlPlatform::UpdateScreenSaver() {
    int timeout = Device::SleepTimeout();
    int state = timeout < 0 ? -1 : 0;  // -1 never sleep, otherwise the system decides
    // The stored state starts at -2, which matches neither result, so the first call applies the
    // setting whatever it is.
    if (state == screenSaverState) return;
    screenSaverState = state;
    if (state == -1) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlPlatform::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace petri::engine::backend
