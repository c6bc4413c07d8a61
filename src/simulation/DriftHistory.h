#pragma once
// How each chosen design's heritable traits drift over a run: one sample a second with,
// per design, how many of its units live, the mean of each trait among them and the share
// of each smell signal they give off (mutants included: offspring keep their design).
//
// Memory stays bounded as the population history's does (the same pairwise merging of
// inner points). A merged point keeps, for each mean and share, the value that lies
// further from the run's first point, so both a trait's highest and lowest excursions
// survive however coarse the old stretches become; live counts keep the larger.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/UnitProperty.h"
#include "simulation/BoundedHistory.h"

namespace petri {

/// The heritable traits whose means are followed, in the order of the table below.
inline constexpr std::size_t kDriftTraits = 10;
inline constexpr std::size_t kDriftSignals = static_cast<std::size_t>(EnumCount<UnitSignal>());

struct DriftTraitInfo {
    /// Column name in the trait table ("max_speed").
    std::string_view column;
    /// Language key of the trait's name, and the text shown without a language table.
    std::string_view key;
    std::string_view fallback;
    float UnitProperty::*field;
};

/// Size, top speed, health, energy, attack, poison, immunity, metabolism, weakness,
/// maturity age: what a unit inherits, so what evolves.
const std::array<DriftTraitInfo, kDriftTraits>& DriftTraits();

struct DesignDrift {
    std::int32_t live = 0;
    /// Mean of each trait among the design's living units; NaN while none lives.
    std::array<float, kDriftTraits> mean{};
    /// Share (0..1) of the design's living units giving off each signal; NaN while none.
    std::array<float, kDriftSignals> share{};
};

struct DriftSample {
    float time = 0.0f;  // seconds since the run began
    /// Per chosen design, in the order of the run's designs.
    std::vector<DesignDrift> designs;
};

/// Sums the units of one moment into a sample. Keeps its sums between moments so that
/// counting a second's units allocates nothing.
class DriftTally {
public:
    /// Starts a moment for these designs (ids in the run's order); units of any other
    /// design are not counted.
    void Begin(const std::vector<std::string>& designIds);
    void Count(const UnitProperty& unit);
    /// The means and shares of the units counted since Begin, stamped with `time`.
    DriftSample Finish(float time) const;

private:
    struct Sums {
        std::int32_t live = 0;
        std::array<double, kDriftTraits> trait{};
        std::array<std::int32_t, kDriftSignals> signal{};
    };
    const std::vector<std::string>* ids = nullptr;
    std::vector<Sums> sums;
};

class DriftHistory {
public:
    /// At most `capacity` points are kept (at least 4).
    explicit DriftHistory(std::size_t capacity = 480);

    void Clear() { series.Clear(); }
    void Add(DriftSample sample);
    const std::vector<DriftSample>& Points() const { return series.Points(); }
    std::size_t Capacity() const { return series.Capacity(); }

    /// One point standing for the neighbours `a` and `b`: the earlier time, the larger
    /// live count, and per mean and share the value further from `first`'s (a value
    /// where the other has none; the larger where `first` has none).
    static DriftSample Merge(const DriftSample& a, const DriftSample& b, const DriftSample& first);

private:
    BoundedHistory<DriftSample> series;
};

}  // namespace petri
