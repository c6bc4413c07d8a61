#pragma once
// A line of the demo's statistics for every simulated second, for headless runs:
// "t=<s> population=<n> mass=<m> speed=<v> life=<l> size=<s>".

#include <string>

#include "engine/core/Component.h"

namespace petri::sandbox {

struct CellStatistics;

class SandboxReport : public engine::Component {
public:
    /// Set before the scene loads (the headless app does) to print the lines.
    static inline bool printEachSecond = false;

    void Update() override;
    /// The line for second `second` from the given statistics.
    static std::string Line(int second, const CellStatistics& stats);

private:
    double clock = 0.0;
    int printed = 0;
};

}  // namespace petri::sandbox
