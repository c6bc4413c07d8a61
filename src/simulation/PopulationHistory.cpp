/*
 * Samples go into a bounded list with a merge rule that keeps the larger counts, so scanning the
 * remaining points still finds the peak.
 */
#include "simulation/PopulationHistory.h"

#include <algorithm>
#include <utility>

namespace petri {

namespace {

void KeepLarger(std::vector<std::int32_t>& into, const std::vector<std::int32_t>& other) {
    // Missing entries count as zero: {3, 5} merged with {4, 2, 7} gives {4, 5, 7}.
    if (into.size() < other.size()) into.resize(other.size(), 0);
    for (std::size_t i = 0; i < other.size(); ++i) into[i] = std::max(into[i], other[i]);
}

}  // namespace

PopulationHistory::PopulationHistory(std::size_t capacity) : series(capacity) {}

PopulationSample PopulationHistory::Merge(const PopulationSample& a, const PopulationSample& b) {
    // The time comes from this copy, so the earlier sample must be passed first.
    PopulationSample m = a;
    m.population = std::max(a.population, b.population);
    m.spores = std::max(a.spores, b.spores);
    KeepLarger(m.live, b.live);
    KeepLarger(m.mutations, b.mutations);
    return m;
}

void PopulationHistory::Add(PopulationSample sample) { series.Add(std::move(sample), Merge); }

std::int32_t PopulationHistory::Peak() const {
    std::int32_t peak = 0;
    for (const PopulationSample& p : series.Points()) {
        peak = std::max({peak, p.population, p.spores});
        for (std::int32_t v : p.live) peak = std::max(peak, v);
    }
    return peak;
}

}  // namespace petri
