#pragma once
// The SDL2 side of the desktop: window and GL context, events turned into engine input,
// the gyroscope (real or simulated), rumble and the screensaver.

#include <SDL.h>

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Math.h"

namespace petri::engine {
class InputSource;
}

namespace petri::engine::backend {

/// Owns SDL, the window and its OpenGL 3.3 core context. One at a time.
class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Opens a resizable, high-DPI window of `width` × `height` (window units) with vsync
    /// on. False (logged) when SDL or the GL context cannot start.
    bool Open(const std::string& title, int width, int height, bool vsync);

    /// Handles every waiting event: input goes to `input`, window size changes update
    /// Device. Returns false when the player asked to quit.
    bool PumpEvents(InputSource& input, float dt);
    /// Presents the drawn frame.
    void Swap();

    /// Size of the drawable area in pixels (larger than the window on high-DPI screens).
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    /// True when a real gyroscope or accelerometer was found.
    bool HasSensor() const { return accelerometer != nullptr || gyroscope != nullptr; }
    /// The simulated tilt in degrees (x: pitch, y: roll), moved by the arrow keys.
    Vec2 SimulatedTilt() const { return Device::SimulatedTilt(); }

    /// The simulated tilt after `dt` seconds with these arrow keys held (degrees, clamped).
    static Vec2 TiltStep(Vec2 tilt, bool up, bool down, bool left, bool right, float dt);
    /// The gravity (unit length) of a device lying flat and tilted by `tilt` degrees.
    static Vec3 TiltedGravity(Vec2 tilt);

    /// Reads the drawable size again (after the page resized its canvas outside SDL).
    void UpdateDrawableSize();

private:
    void UpdateSensors(float dt);
    void UpdateTextInput();
    void UpdateScreenSaver();
    void OpenSensors();
    Vec2 ToPixels(int x, int y) const;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Sensor* accelerometer = nullptr;
    SDL_Sensor* gyroscope = nullptr;
    int drawableWidth = 1;
    int drawableHeight = 1;
    bool textInputOn = false;
    SDL_Rect imeArea{0, 0, 0, 0};
    int screenSaverState = -2;  // last sleep setting applied; -2 = none yet
    bool started = false;
};

}  // namespace petri::engine::backend
