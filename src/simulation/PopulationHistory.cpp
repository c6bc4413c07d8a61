#include "simulation/PopulationHistory.h"

#include <algorithm>
#include <utility>

namespace petri {

namespace {

void KeepLarger(std::vector<std::int32_t>& into, const std::vector<std::int32_t>& other) {
    if (into.size() < other.size()) into.resize(other.size(), 0);
    for (std::size_t i = 0; i < other.size(); ++i) into[i] = std::max(into[i], other[i]);
}

// One point standing for two neighbours: the earlier time, the larger of every count.
PopulationSample Merge(const PopulationSample& a, const PopulationSample& b) {
    PopulationSample m = a;
    m.population = std::max(a.population, b.population);
    m.spores = std::max(a.spores, b.spores);
    KeepLarger(m.live, b.live);
    KeepLarger(m.mutations, b.mutations);
    return m;
}

}  // namespace

PopulationHistory::PopulationHistory(std::size_t capacity) : capacity(std::max<std::size_t>(capacity, 4)) {
    points.reserve(this->capacity);
}

void PopulationHistory::Add(PopulationSample sample) {
    if (points.size() >= capacity) Downsample();
    points.push_back(std::move(sample));
}

void PopulationHistory::Downsample() {
    // The first and the last point stay as they are; the ones between merge in pairs.
    std::vector<PopulationSample> kept;
    kept.reserve(capacity);
    kept.push_back(points.front());
    const std::size_t last = points.size() - 1;
    std::size_t i = 1;
    for (; i + 1 < last; i += 2) kept.push_back(Merge(points[i], points[i + 1]));
    if (i < last) kept.push_back(points[i]);
    kept.push_back(points[last]);
    points = std::move(kept);
}

std::int32_t PopulationHistory::Peak() const {
    std::int32_t peak = 0;
    for (const PopulationSample& p : points) {
        peak = std::max({peak, p.population, p.spores});
        for (std::int32_t v : p.live) peak = std::max(peak, v);
    }
    return peak;
}

}  // namespace petri
