/*
 * Condenses the units of each moment into per-design means and shares, and keeps those moments in
 * a bounded series. A DriftTally is used in the order Begin, Count for each unit, Finish, with its
 * sums indexed by the position of the design's id. DriftHistory::Add then passes the sample to the
 * series together with the rule for merging two points. NaN means that a design had no living
 * unit, which keeps it distinct from a real 0.
 */
#include "simulation/DriftHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace petri {

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// The row order is the index used for the sums, for the means in a sample and for DriftGraph's
// choices, so the rows must keep one order across all of them.
constexpr std::array<DriftTraitInfo, kDriftTraits> kTraits{{
    {"size", "trait_size", "Size", &UnitProperty::size},
    {"max_speed", "trait_speed", "Top speed", &UnitProperty::maxSpeed},
    {"health", "trait_healthPoint", "Health", &UnitProperty::initialHealthPoint},
    {"energy", "trait_energyPoint", "Energy", &UnitProperty::initialEnergy},
    {"attack", "trait_attackPoint", "Attack power", &UnitProperty::attackPoint},
    {"poison", "trait_poisoningPoint", "Poison strength", &UnitProperty::poisoningPoint},
    {"immunity", "trait_immunity", "Immunity", &UnitProperty::immunity},
    {"metabolism", "trait_metabolism", "Metabolism", &UnitProperty::metabolism},
    {"weakness", "trait_weakness", "Weakness", &UnitProperty::weakness},
    {"maturity_age", "trait_maturityAge", "Maturity age", &UnitProperty::maturityAge},
}};

// The one of `a` and `b` that lies further from `from`; a value beats none.
float Further(float a, float b, float from) {
    // NaN is handled first because comparisons with it are false, which would return `a` even when
    // `a` is the missing one. With from 5, a 5.5 and b 3, the distances are 0.5 and 2, so 3 wins;
    // a tie keeps `a`.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    if (std::isnan(from)) return std::max(a, b);
    return std::fabs(b - from) > std::fabs(a - from) ? b : a;
}

}  // namespace

const std::array<DriftTraitInfo, kDriftTraits>& DriftTraits() { return kTraits; }

void DriftTally::Begin(const std::vector<std::string>& designIds) {
    // Only the address is kept, so the caller's list must stay alive and unchanged until the last
    // Count.
    ids = &designIds;
    sums.assign(designIds.size(), Sums{});
}

void DriftTally::Count(const UnitProperty& unit) {
    if (!ids || !unit.id) return;
    for (std::size_t d = 0; d < ids->size(); ++d) {
        if ((*ids)[d] != *unit.id) continue;
        Sums& s = sums[d];
        ++s.live;
        for (std::size_t t = 0; t < kDriftTraits; ++t) s.trait[t] += unit.*kTraits[t].field;
        // A unit with an undefined signal still counts as live, so a design's shares can add up to
        // less than 1.
        if (IsDefined(unit.smellType)) ++s.signal[static_cast<std::size_t>(EnumNumber(unit.smellType))];
        return;
    }
}

DriftSample DriftTally::Finish(float time) const {
    DriftSample sample;
    sample.time = time;
    sample.designs.resize(sums.size());
    for (std::size_t d = 0; d < sums.size(); ++d) {
        const Sums& s = sums[d];
        DesignDrift& out = sample.designs[d];
        out.live = s.live;
        // With 4 living units, 1 of them giving off a signal, its share is 0.25. At 0 the
        // divisions below are skipped.
        const double n = static_cast<double>(s.live);
        for (std::size_t t = 0; t < kDriftTraits; ++t)
            out.mean[t] = s.live > 0 ? static_cast<float>(s.trait[t] / n) : kNone;
        for (std::size_t k = 0; k < kDriftSignals; ++k)
            out.share[k] = s.live > 0 ? static_cast<float>(s.signal[k] / n) : kNone;
    }
    return sample;
}

DriftHistory::DriftHistory(std::size_t capacity) : series(capacity) {}

DriftSample DriftHistory::Merge(const DriftSample& a, const DriftSample& b,
                                const DriftSample& first) {
    DriftSample m = a;
    if (m.designs.size() < b.designs.size()) {
        // The padding is NaN rather than DesignDrift's default zeros, which Further would take for
        // real values.
        DesignDrift none;
        none.mean.fill(kNone);
        none.share.fill(kNone);
        m.designs.resize(b.designs.size(), none);
    }
    for (std::size_t d = 0; d < b.designs.size(); ++d) {
        DesignDrift& into = m.designs[d];
        const DesignDrift& other = b.designs[d];
        const DesignDrift* start = d < first.designs.size() ? &first.designs[d] : nullptr;
        into.live = std::max(into.live, other.live);
        for (std::size_t t = 0; t < kDriftTraits; ++t)
            into.mean[t] = Further(into.mean[t], other.mean[t], start ? start->mean[t] : kNone);
        for (std::size_t k = 0; k < kDriftSignals; ++k)
            into.share[k] = Further(into.share[k], other.share[k], start ? start->share[k] : kNone);
    }
    return m;
}

void DriftHistory::Add(DriftSample sample) {
    // There is no starting point to measure from yet, and front() on an empty vector is undefined.
    if (series.Points().empty()) {
        series.Add(std::move(sample), [](const DriftSample& a, const DriftSample&) { return a; });
        return;
    }
    // The first point never merges, so it stays the run's starting values for every merge.
    const DriftSample& first = series.Points().front();
    series.Add(std::move(sample), [&first](const DriftSample& a, const DriftSample& b) {
        return Merge(a, b, first);
    });
}

}  // namespace petri
