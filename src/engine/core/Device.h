#pragma once
// Facts about the device: screen, sleep setting, language, gyroscope. Plain data when
// headless; the desktop backend fills them in.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace petri::engine {

class Device {
public:
    /// Screen size in pixels (default 1080 x 1920 headless). Sizes below 1 are refused
    /// (logged) and the old size kept.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    /// Dots per inch (default 160).
    static float Dpi();
    static void SetDpi(float dpi);

    /// Seconds of inactivity before the screen sleeps; kNeverSleep (-1) keeps it awake and
    /// kSystemSleep (-2, the default) leaves it to the system's setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    /// The system language as an English name: "ChineseSimplified", "ChineseTraditional",
    /// "Japanese", "Korean", "English", or another language's English name ("French"),
    /// or "Unknown". Read from the locale (LC_ALL, LC_MESSAGES, LANG) unless overridden.
    static std::string SystemLanguage();
    static void SetSystemLanguage(const std::string& name);
    /// Maps a locale string such as "zh_TW.UTF-8" to the name above.
    static std::string LanguageFromLocale(const std::string& locale);

    /// Gyroscope gravity vector (device space, length about 1) and rotation rate.
    static Vec3 GyroGravity();
    static void SetGyroGravity(const Vec3& g);
    static Vec3 GyroRotationRate();
    static void SetGyroRotationRate(const Vec3& r);
    /// Where no sensor is, the tilt of a simulated device lying flat, in degrees (x: pitch,
    /// y: roll): the desktop's arrow keys move it, a UI script may set it.
    static Vec2 SimulatedTilt();
    static void SetSimulatedTilt(Vec2 degrees);
    /// The gravity (unit length) of a device lying flat and tilted by `tilt` degrees.
    static Vec3 TiltedGravity(Vec2 tilt);
    static bool GyroEnabled();
    static void SetGyroEnabled(bool on);

    /// Restores the defaults (tests).
    static void Reset();
};

enum class HapticImpact { Light, Medium, Heavy };

/// Haptic feedback. Every impact is recorded (tests read them); the desktop backend also
/// rumbles a device where SDL finds one.
class Haptics {
public:
    static void Impact(HapticImpact strength);
    /// Impacts since the last ClearRecord, oldest first (the oldest half is dropped past
    /// 10,000 so long runs do not grow it without bound).
    static const std::vector<HapticImpact>& Recorded();
    static void ClearRecord();
    /// The backend's rumble, if any (set by the desktop backend); an empty handler
    /// removes it. Called after the impact is recorded.
    static void SetRumbleHandler(std::function<void(HapticImpact)> handler);
};

}  // namespace petri::engine
