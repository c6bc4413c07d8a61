#pragma once
// What the player does to a run that changes its course, as one value: a run is its start
// and these inputs at their simulation frames, so recording and replaying them is all a
// saved, resumed or shared run needs.

#include <array>
#include <cstdint>

namespace petri {

/// What the player did to the run. Each kind names the few values it carries.
enum class RunInputKind : std::uint8_t {
    Start,    // the run button's Start (a new run, or on from a pause)
    Pause,
    Play,
    Stop,     // the dish emptied
    Tool,     // a tool button: value 0 light, 1 clean, 2 heat, 3 sun, 4 oxygen
    Place,    // the held tool's target at dish point (x, y)
    Lift,     // the finger left the dish
    Tilt,     // gravity (x, y, z) and dish rotation rate (x, y, z) from the device
    Gravity,  // the gravity factor
    Speed,    // 1, 2 or 4 simulation frames a shown frame
};

struct RunInput {
    /// Simulation frame the input takes effect at (the first frame of a run's scene is 1).
    std::uint64_t frame = 0;
    RunInputKind kind = RunInputKind::Start;
    std::array<float, 6> values{};
    bool operator==(const RunInput&) const = default;
};

/// Takes the player's inputs: a recorder keeps each one and hands it back to be carried out
/// at the start of the next simulation frame, which is where a replay carries it out too.
class RunInputSink {
public:
    virtual ~RunInputSink() = default;
    virtual void Push(const RunInput& input) = 0;
};

}  // namespace petri
