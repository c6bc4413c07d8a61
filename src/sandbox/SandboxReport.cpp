/*
 * Adds up frame times and prints a line for each whole second reached, from the controller's
 * latest statistics. While printing is off or no controller runs, passing seconds are marked as
 * printed, so they are not made up for later.
 */
#include "sandbox/SandboxReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "sandbox/CellStatistics.h"
#include "sandbox/Main.h"

namespace petri::sandbox {

void SandboxReport::Update() {
    const float dt = engine::Time::DeltaTime();
    clock += dt;
    // Whole seconds, with half a frame of slack for the sum of many frame times.
    const int second = static_cast<int>(std::floor(clock + 0.5 * static_cast<double>(dt)));
    if (!printEachSecond || !Main::s) {
        printed = second;
        return;
    }
    // A frame that crosses several seconds prints one line for each, all with the same figures.
    while (printed < second) {
        std::printf("%s\n", Line(++printed, Main::s->Statistics()).c_str());
        std::fflush(stdout);
    }
}

std::string SandboxReport::Line(int second, const CellStatistics& stats) {
    const StatisticsText t = StatisticsText::From(stats);
    return "t=" + std::to_string(second) + " population=" + t.population + " mass=" + t.mass +
           " speed=" + t.speed + " life=" + t.life + " size=" + t.size;
}

}  // namespace petri::sandbox
