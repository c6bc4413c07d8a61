/*
 * Supplies local date and time readings, from a replaceable function when one is set and from the
 * system clock otherwise. Set and Now share the function object in StandIn, which Now tests at
 * each call.
 */
#include "designer/DesignClock.h"

#include <chrono>
#include <ctime>

namespace petri {

namespace {

std::function<ClockReading()>& StandIn() {
    static std::function<ClockReading()> clock;
    return clock;
}

ClockReading SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    ClockReading r;
    // tm counts years from 1900 and months from 0.
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec;
    // The remainder keeps only the part below one second.
    r.millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return r;
}

}  // namespace

ClockReading DesignClock::Now() {
    if (StandIn()) return StandIn()();
    return SystemNow();
}

void DesignClock::Set(std::function<ClockReading()> clock) { StandIn() = std::move(clock); }

}  // namespace petri
