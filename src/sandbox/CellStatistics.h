#pragma once
// The four averages of the living cells and the text the controller shows for them.

#include <string>

namespace petri::engine {
class Transform;
}

namespace petri::sandbox {

/// Counts and means over the living (not dead) cells directly below the dish.
struct CellStatistics {
    int females = 0;
    int males = 0;
    float meanMass = 0.0f;
    float meanSpeed = 0.0f;
    float meanLife = 0.0f;
    /// Mean length of the cells' scale vectors.
    float meanSize = 0.0f;

    int Population() const { return females + males; }

    /// Walks the direct children of `ground`; children without a cell are skipped too.
    static CellStatistics Gather(const engine::Transform& ground);
};

/// `value` rounded to `decimals` places (value × 10^decimals, rounded with exact halves
/// going to the even neighbour, then divided back).
float RoundHalfEven(float value, int decimals);

/// The shortest text that reads back as the same float ("12", "0.25", "3.1").
std::string FormatGeneral(float value);

/// What each label shows after its caption. With no living cells the means have nothing
/// to average, so they read as a dash instead of a not-a-number text.
struct StatisticsText {
    std::string population;
    std::string mass;
    std::string speed;
    std::string life;
    std::string size;

    static constexpr const char* kNoValue = "\u2013";
    static StatisticsText From(const CellStatistics& stats);
};

}  // namespace petri::sandbox
