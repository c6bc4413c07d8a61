#pragma once
// The local date and time that new design ids are read from. Tests put a clock of their
// own in its place, so ids are repeatable and collisions can be staged.

#include <functional>

namespace petri {

/// One reading of the local date and time.
struct ClockReading {
    int year = 0;
    int month = 0;   ///< 1..12
    int day = 0;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59
    int millisecond = 0;
};

class DesignClock {
public:
    /// The current local date and time (or the stand-in clock's next reading).
    static ClockReading Now();
    /// Replaces the clock; an empty function restores the system clock.
    static void Set(std::function<ClockReading()> clock);
};

}  // namespace petri
