#pragma once
// The process-wide random source with the draw rules the game relies on.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace petri::engine {

/// One random source for the whole process. Seeded from entropy at start-up; tests and
/// the `--seed` option may seed it. Game code never seeds it.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void Seed(std::uint64_t seed);
    /// Reseeds from the operating system's entropy.
    static void SeedFromEntropy();

    /// The generator's whole state: a run file keeps it to replay the run's draws.
    using State = std::array<std::uint64_t, 4>;
    static State GetState();
    /// Puts back a state read by GetState (a replay continues the draws from there). An
    /// all-zero state, which the generator never leaves, is refused (returns false).
    static bool SetState(const State& state);

    /// A float between a and b with both ends included, for either order of a and b.
    static float Range(float a, float b);
    /// An integer from a (included) to b (excluded); returns a when b equals a. Works for
    /// b < a too, giving a value in (b, a].
    static int Range(int a, int b);
    /// A float between 0 and 1, both included.
    static float Value();
    /// True with probability one half (a float draw compared with 0.5).
    static bool Coin();
    /// A point inside (or on) the unit sphere, uniformly spread.
    static Vec3 InsideUnitSphere();
    /// A point on the unit sphere.
    static Vec3 OnUnitSphere();
    /// A point inside the unit circle.
    static Vec2 InsideUnitCircle();
    /// The raw 64-bit generator output (for engine internals).
    static std::uint64_t Next();
};

}  // namespace petri::engine
