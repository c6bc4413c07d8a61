/*
 * Turns the cells below the dish into label text. Gather makes one pass over the direct children,
 * counting the sexes and summing each quantity before dividing by the population.
 * StatisticsText::From then rounds the means and formats them, and replaces them with a dash when
 * no cell is alive.
 */
#include "sandbox/CellStatistics.h"

#include <charconv>
#include <cmath>
#include <cfenv>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "sandbox/Cell.h"

namespace petri::sandbox {

CellStatistics CellStatistics::Gather(const engine::Transform& ground) {
    CellStatistics out;
    float massSum = 0.0f;
    float speedSum = 0.0f;
    float sizeSum = 0.0f;
    float lifeSum = 0.0f;
    for (engine::Transform* child : ground.Children()) {
        const engine::GameObject& go = child->GetGameObject();
        const Cell* cell = go.GetComponent<Cell>();
        // Dead cells stay in the scene while they shrink and fade, so they have to be left out by
        // flag.
        if (!cell || cell->dead) continue;
        if (cell->sex) {
            ++out.males;
        } else {
            ++out.females;
        }
        // Cell fills rig in its Start, so a cell that has not started yet is looked up directly.
        const engine::Rigidbody* body =
            cell->rig ? cell->rig : go.GetComponent<engine::Rigidbody>();
        if (body) {
            massSum += body->GetMass();
            speedSum += glm::length(body->GetVelocity());
        }
        sizeSum += glm::length(child->LocalScale());
        // This is the life span, not the seconds lived; infection lowers it over time.
        lifeSum += cell->life;
    }
    const int n = out.Population();
    if (n > 0) {
        const float count = static_cast<float>(n);
        out.meanMass = massSum / count;
        out.meanSpeed = speedSum / count;
        out.meanSize = sizeSum / count;
        out.meanLife = lifeSum / count;
    }
    return out;
}

// For example, 2.125 to 2 places becomes 212.5, goes to the even 212 and returns 2.12.
float RoundHalfEven(float value, int decimals) {
    const float factor = std::pow(10.0f, static_cast<float>(decimals));
    // nearbyint follows the rounding mode, whose default sends halves to the even side.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(value * factor);
    // The rounding mode belongs to the whole thread, so the caller's setting is put back.
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return rounded / factor;
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[32];
    // Picks the shorter of plain and exponent notation, so 100000 reads "1e+05". It writes no
    // terminating zero, hence the string built from the two pointers.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

StatisticsText StatisticsText::From(const CellStatistics& stats) {
    StatisticsText t;
    t.population = std::to_string(stats.Population());
    if (stats.Population() == 0) {
        t.mass = t.speed = t.life = t.size = kNoValue;
        return t;
    }
    t.mass = FormatGeneral(RoundHalfEven(stats.meanMass, 2));
    t.speed = FormatGeneral(RoundHalfEven(stats.meanSpeed, 2));
    // Life is shown in whole seconds: a mean of 12.5 reads "12".
    t.life = FormatGeneral(RoundHalfEven(stats.meanLife, 0));
    t.size = FormatGeneral(RoundHalfEven(stats.meanSize, 2));
    return t;
}

}  // namespace petri::sandbox
