#pragma once
// A time series that stays within a fixed number of points however long a run lasts.
//
// When the list is full its inner points are merged in pairs by the caller's rule, so old
// stretches get coarser while the first point and the newest point always survive as they
// were. The merge rule decides what a merged point keeps (the population graph keeps each
// count's larger value, so peaks survive); the bounding is the same for every history.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace petri {

template <class Sample>
class BoundedHistory {
public:
    /// At most `capacity` points are kept (at least 4).
    explicit BoundedHistory(std::size_t capacity) : capacity(std::max<std::size_t>(capacity, 4)) {
        points.reserve(this->capacity);
    }

    /// Forgets every point (a new run); the room reserved stays.
    void Clear() { points.clear(); }

    /// Appends a sample; when the list is full, first merges its inner points in pairs
    /// with `merge(earlier, later)`, which returns the one point standing for both.
    template <class Merge>
    void Add(Sample sample, Merge&& merge) {
        if (points.size() >= capacity) Downsample(merge);
        points.push_back(std::move(sample));
    }

    const std::vector<Sample>& Points() const { return points; }
    std::size_t Capacity() const { return capacity; }

private:
    template <class Merge>
    void Downsample(Merge& merge) {
        // The first and the last point stay as they are; the ones between merge in pairs.
        std::vector<Sample> kept;
        kept.reserve(capacity);
        kept.push_back(points.front());
        const std::size_t last = points.size() - 1;
        std::size_t i = 1;
        for (; i + 1 < last; i += 2) kept.push_back(merge(points[i], points[i + 1]));
        if (i < last) kept.push_back(points[i]);
        kept.push_back(points[last]);
        points = std::move(kept);
    }

    std::size_t capacity;
    std::vector<Sample> points;
};

}  // namespace petri
