#pragma once
// The population of a run over its time, for the graph: one sample a second with the
// living units, the spores and each chosen design's live and mutation counts.
//
// Memory stays bounded however long a run lasts: when the list is full its inner points
// are merged in pairs, each series keeping the larger value, so old stretches get coarser
// while the first point, the newest point and every series' peak survive.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/BoundedHistory.h"

namespace petri {

struct PopulationSample {
    float time = 0.0f;  // seconds since the run began
    std::int32_t population = 0;
    std::int32_t spores = 0;
    /// Per chosen design, in the order of the run's designs.
    std::vector<std::int32_t> live;
    std::vector<std::int32_t> mutations;
};

class PopulationHistory {
public:
    /// At most `capacity` points are kept (at least 4).
    explicit PopulationHistory(std::size_t capacity = 480);

    /// Forgets every point (a new run).
    void Clear() { series.Clear(); }
    /// Appends a sample; merges old points first when the list is full.
    void Add(PopulationSample sample);

    const std::vector<PopulationSample>& Points() const { return series.Points(); }
    std::size_t Capacity() const { return series.Capacity(); }
    /// The largest population, spore count or design count in the list (0 when empty).
    std::int32_t Peak() const;

    /// One point standing for two neighbours: the earlier time, the larger of every count.
    static PopulationSample Merge(const PopulationSample& a, const PopulationSample& b);

private:
    BoundedHistory<PopulationSample> series;
};

}  // namespace petri
