#include "engine/physics/GridBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace petri::engine {

namespace {

// A moving box wider than this many times the crowd's mean width is tested against every
// box rather than setting the grid's cell size.
constexpr float kWideFactor = 4.0f;
// The moving grid never has more cells than this many per proxy (plus a floor), so a
// body flung far away widens the cells instead of making a huge, empty grid.
constexpr double kCellsPerProxy = 8.0;
constexpr double kMinCells = 64.0;
// Cells per axis of the fixed grid.
constexpr int kFixedCellsPerAxis = 16;
// How much wider than the widest box in the grid a cell is.
constexpr float kCellSlack = 1.001f;
// Box queries answered from the boxes themselves while the moving grid is out of date,
// before one rebuilds it: a rebuild costs about as much as ten such queries, and the
// queries after it are far cheaper.
constexpr int kQueriesBeforeRebuild = 6;
// Moving proxies changed since the grid was built that box queries still test one by one
// beside the grid; beyond this share of them the grid is treated as out of date.
constexpr std::size_t kChangedShare = 16;

float Width(const float min[3], const float max[3]) {
    return std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
}

// The cell of `x` on an axis of `count` cells from `origin`, clamped to the grid. Never
// decreasing in `x`, so a box and every point in it agree on cells.
int CellOn(float x, float origin, float inverseSize, int count) {
    const float f = (x - origin) * inverseSize;
    if (!(f > 0.0f)) return 0;
    if (f >= static_cast<float>(count)) return count - 1;
    return static_cast<int>(f);
}

}  // namespace

struct GridBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* user, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, user, group, mask) {}
    int slot = -1;
    bool fixed = false;
};

GridBroadphase::GridBroadphase(btOverlappingPairCache* pairs) : pairs(pairs) {}

GridBroadphase::~GridBroadphase() {
    for (Proxy* p : slots) delete p;
}

bool GridBroadphase::Overlap(const Box& a, const Box& b) {
    return a.min[0] <= b.max[0] && b.min[0] <= a.max[0] && a.min[1] <= b.max[1] &&
           b.min[1] <= a.max[1] && a.min[2] <= b.max[2] && b.min[2] <= a.max[2];
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/) {
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++lastId;
    proxy->fixed = (collisionFilterGroup & btBroadphaseProxy::StaticFilter) != 0;
    // Slots follow creation order (a freed one is not reused), so the order in which
    // pairs are found depends only on the proxies there are, not on those that came
    // and went before them.
    const int slot = static_cast<int>(slots.size());
    slots.push_back(proxy);
    boxes.emplace_back();
    cellOf.push_back(-1);
    fixedSeen.push_back(0);
    changedMark.push_back(0);
    proxy->slot = slot;
    (proxy->fixed ? fixedSlots : movingSlots).push_back(slot);
    if (!proxy->fixed) NoteChanged(slot);
    setAabb(proxy, aabbMin, aabbMax, nullptr);
    (proxy->fixed ? fixedStale : movingStale) = true;
    return proxy;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    pairs->removeOverlappingPairsContainingProxy(p, dispatcher);
    std::vector<int>& kind = p->fixed ? fixedSlots : movingSlots;
    kind.erase(std::lower_bound(kind.begin(), kind.end(), p->slot));
    (p->fixed ? fixedStale : movingStale) = true;
    if (!p->fixed) NoteChanged(p->slot);
    slots[static_cast<std::size_t>(p->slot)] = nullptr;
    cellOf[static_cast<std::size_t>(p->slot)] = -1;
    delete p;
    ++holes;
    if (holes > 64 && holes * 2 > slots.size()) Compact();
}

void GridBroadphase::Compact() {
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots.size(); ++from) {
        Proxy* p = slots[from];
        if (!p) continue;
        slots[to] = p;
        boxes[to] = boxes[from];
        p->slot = static_cast<int>(to);
        ++to;
    }
    slots.resize(to);
    boxes.resize(to);
    cellOf.assign(to, -1);
    fixedSeen.assign(to, 0);
    changedMark.assign(to, 0);
    changedSlots.clear();
    gridMatchesSlots = false;  // the grid names slots by their old numbers
    holes = 0;
    movingSlots.clear();
    fixedSlots.clear();
    for (const Proxy* p : slots) (p->fixed ? fixedSlots : movingSlots).push_back(p->slot);
    movingStale = true;
    fixedStale = true;
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    Box& b = boxes[static_cast<std::size_t>(p->slot)];
    bool changed = false;
    for (int a = 0; a < 3; ++a) {
        changed |= b.min[a] != aabbMin[a] || b.max[a] != aabbMax[a];
        b.min[a] = aabbMin[a];
        b.max[a] = aabbMax[a];
    }
    // A world that re-boxes its resting walls every step leaves the fixed grid alone.
    if (!changed) return;
    if (p->fixed) {
        fixedStale = true;
    } else {
        movingStale = true;
        // A step re-boxes every body once the grid is past keeping count: one test each.
        if (gridMatchesSlots) NoteChanged(p->slot);
    }
}

void GridBroadphase::NoteChanged(int slot) {
    if (!gridMatchesSlots) return;
    std::uint8_t& mark = changedMark[static_cast<std::size_t>(slot)];
    if (mark) return;
    if (changedSlots.size() * kChangedShare >= movingSlots.size() + kChangedShare) {
        // So many have changed (a step re-boxing every body) that the next query may as
        // well rebuild; the marks are cleared then.
        gridMatchesSlots = false;
        return;
    }
    mark = 1;
    changedSlots.push_back(slot);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                             btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(0, 0, 0);
    aabbMax.setValue(0, 0, 0);
    bool first = true;
    for (const Proxy* p : slots) {
        if (!p) continue;
        if (first) {
            aabbMin = p->m_aabbMin;
            aabbMax = p->m_aabbMax;
            first = false;
        } else {
            aabbMin.setMin(p->m_aabbMin);
            aabbMax.setMax(p->m_aabbMax);
        }
    }
}

// ---------------------------------------------------------------------------------------
// the grids

void GridBroadphase::BuildMovingGrid() {
    movingStale = false;
    staleQueries = 0;
    for (int s : changedSlots) changedMark[static_cast<std::size_t>(s)] = 0;
    changedSlots.clear();
    gridMatchesSlots = true;
    wideSlots.clear();
    const std::size_t n = movingSlots.size();
    widths.resize(n);
    double widthSum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Box& b = boxes[static_cast<std::size_t>(movingSlots[k])];
        widths[k] = Width(b.min, b.max);
        widthSum += widths[k];
    }
    const float limit = n == 0 ? 0.0f : kWideFactor * static_cast<float>(widthSum / n);
    float widest = 0.0f;
    float lo[3] = {0, 0, 0};
    float hi[3] = {0, 0, 0};
    bool first = true;
    for (std::size_t k = 0; k < n; ++k) {
        const int s = movingSlots[k];
        if (widths[k] > limit) {
            wideSlots.push_back(s);
            cellOf[static_cast<std::size_t>(s)] = -1;
            continue;
        }
        widest = std::max(widest, widths[k]);
        const Box& b = boxes[static_cast<std::size_t>(s)];
        for (int a = 0; a < 3; ++a) {
            const float c = (b.min[a] + b.max[a]) * 0.5f;
            lo[a] = first ? c : std::min(lo[a], c);
            hi[a] = first ? c : std::max(hi[a], c);
        }
        first = false;
    }
    // A touch wider than the widest box, so that rounding never puts two touching boxes
    // two cells apart.
    cell = widest > 0.0f ? widest * kCellSlack : 1.0f;
    const double inGrid = static_cast<double>(n - wideSlots.size());
    const double maxCells = std::max(kMinCells, kCellsPerProxy * inGrid);
    auto cellCount = [&] {
        double total = 1.0;
        for (int a = 0; a < 3; ++a) {
            const double count = std::floor((static_cast<double>(hi[a]) - lo[a]) / cell) + 1.0;
            dims[a] = static_cast<int>(std::min(count, maxCells + 1.0));
            total *= count;
        }
        return total;
    };
    if (cellCount() > maxCells) {
        // A few strays far from the crowd: the grid spans the crowd only, and a stray
        // lands in the cell at the edge nearest to it. Cells stay neighbours under that
        // clamp (it never moves two centres further apart), so no pair is missed.
        for (int a = 0; a < 3; ++a) {
            centres.clear();
            for (std::size_t k = 0; k < n; ++k) {
                if (widths[k] > limit) continue;
                const Box& b = boxes[static_cast<std::size_t>(movingSlots[k])];
                centres.push_back((b.min[a] + b.max[a]) * 0.5f);
            }
            const std::size_t cut = centres.size() / 50;
            std::nth_element(centres.begin(), centres.begin() + static_cast<std::ptrdiff_t>(cut),
                             centres.end());
            lo[a] = centres[cut];
            const std::size_t top = centres.size() - 1 - cut;
            std::nth_element(centres.begin(), centres.begin() + static_cast<std::ptrdiff_t>(top),
                             centres.end());
            hi[a] = centres[top];
        }
    }
    while (cellCount() > maxCells) cell *= 2.0f;
    for (int a = 0; a < 3; ++a) origin[a] = lo[a];
    inverseCell = 1.0f / cell;

    // One empty cell of padding on every side: a cell's neighbours are always there.
    const int gx = dims[0] + 2;
    const int gy = dims[1] + 2;
    const std::size_t cells = static_cast<std::size_t>(gx) * gy * (dims[2] + 2);
    cellStart.assign(cells + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        if (widths[k] > limit) continue;
        const std::size_t s = static_cast<std::size_t>(movingSlots[k]);
        const Box& b = boxes[s];
        int c[3];
        for (int a = 0; a < 3; ++a)
            c[a] = 1 + CellOn((b.min[a] + b.max[a]) * 0.5f, origin[a], inverseCell, dims[a]);
        const int index = (c[2] * gy + c[1]) * gx + c[0];
        cellOf[s] = index;
        ++cellStart[static_cast<std::size_t>(index) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    const std::size_t placed = static_cast<std::size_t>(cellStart[cells]);
    cellSlots.resize(placed);
    cellBoxes.resize(placed);
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        if (widths[k] > limit) continue;
        const int s = movingSlots[k];
        const std::size_t at =
            static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(s)])]++);
        cellSlots[at] = s;
        cellBoxes[at] = boxes[static_cast<std::size_t>(s)];
    }
}

void GridBroadphase::BuildFixedGrid() {
    fixedStale = false;
    fixedEntries.clear();
    if (fixedSlots.empty()) {
        fixedDims[0] = fixedDims[1] = fixedDims[2] = 0;
        fixedStart.assign(1, 0);
        return;
    }
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = boxes[static_cast<std::size_t>(fixedSlots.front())].min[a];
        hi[a] = boxes[static_cast<std::size_t>(fixedSlots.front())].max[a];
    }
    for (int s : fixedSlots) {
        const Box& b = boxes[static_cast<std::size_t>(s)];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], b.min[a]);
            hi[a] = std::max(hi[a], b.max[a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        const float span = hi[a] - lo[a];
        fixedOrigin[a] = lo[a];
        fixedDims[a] = span > 0.0f ? kFixedCellsPerAxis : 1;
        fixedInverseCell[a] = span > 0.0f ? kFixedCellsPerAxis / span : 1.0f;
    }
    const std::size_t cells = static_cast<std::size_t>(fixedDims[0]) * fixedDims[1] * fixedDims[2];
    fixedStart.assign(cells + 1, 0);
    // Two passes over the same ranges: count, then place, so each cell lists its proxies
    // by slot.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> place;
        if (pass == 1) {
            for (std::size_t c = 0; c < cells; ++c) fixedStart[c + 1] += fixedStart[c];
            fixedEntries.resize(static_cast<std::size_t>(fixedStart[cells]));
            place.assign(fixedStart.begin(), fixedStart.end() - 1);
        }
        for (int s : fixedSlots) {
            int l[3], h[3];
            FixedRange(boxes[static_cast<std::size_t>(s)], l, h);
            for (int z = l[2]; z <= h[2]; ++z)
                for (int y = l[1]; y <= h[1]; ++y)
                    for (int x = l[0]; x <= h[0]; ++x) {
                        const std::size_t c =
                            static_cast<std::size_t>((z * fixedDims[1] + y) * fixedDims[0] + x);
                        if (pass == 0)
                            ++fixedStart[c + 1];
                        else
                            fixedEntries[static_cast<std::size_t>(place[c]++)] = s;
                    }
        }
    }
}

bool GridBroadphase::FixedRange(const Box& box, int lo[3], int hi[3]) const {
    if (fixedDims[0] == 0) return false;
    for (int a = 0; a < 3; ++a) {
        const float l = (box.min[a] - fixedOrigin[a]) * fixedInverseCell[a];
        const float h = (box.max[a] - fixedOrigin[a]) * fixedInverseCell[a];
        if (h < 0.0f || l >= static_cast<float>(fixedDims[a])) return false;
        lo[a] = l > 0.0f ? static_cast<int>(l) : 0;
        hi[a] = h < static_cast<float>(fixedDims[a]) ? static_cast<int>(h) : fixedDims[a] - 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// pairs

void GridBroadphase::AddPair(int a, int b) { found.emplace_back(a, b); }

void GridBroadphase::NextVisit() {
    if (++visit != 0) return;
    // After four billion visits the marks start again from a clean slate.
    std::fill(fixedSeen.begin(), fixedSeen.end(), 0u);
    visit = 1;
}

template <class Touch>
void GridBroadphase::ForEachFixedOverlapping(const Box& box, Touch&& touch) {
    int lo[3], hi[3];
    if (!FixedRange(box, lo, hi)) return;
    // A fixed proxy stands in every cell it covers: the visit stamp meets it once.
    NextVisit();
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const std::size_t c =
                    static_cast<std::size_t>((z * fixedDims[1] + y) * fixedDims[0] + x);
                for (int j = fixedStart[c]; j < fixedStart[c + 1]; ++j) {
                    const int f = fixedEntries[static_cast<std::size_t>(j)];
                    std::uint32_t& seen = fixedSeen[static_cast<std::size_t>(f)];
                    if (seen == visit) continue;
                    seen = visit;
                    if (Overlap(box, boxes[static_cast<std::size_t>(f)])) touch(f);
                }
            }
}

void GridBroadphase::CollectPairs() {
    found.clear();
    // Moving against moving, cell by cell: each box against the ones after it in its own
    // cell and against the 13 neighbouring cells that come after its cell, which lie in
    // five runs of the cell list (the next cell; three cells of the next row; three rows
    // of three in the next layer). Only cells that hold a box are visited: the list holds
    // them in cell order.
    const int gx = dims[0] + 2;
    const int plane = gx * (dims[1] + 2);
    const int placed = static_cast<int>(cellSlots.size());
    for (int begin = 0; begin < placed;) {
        const int c = cellOf[static_cast<std::size_t>(cellSlots[static_cast<std::size_t>(begin)])];
        const int end = cellStart[static_cast<std::size_t>(c) + 1];
        int runs[5][2];
        runs[0][0] = end;
        runs[0][1] = cellStart[static_cast<std::size_t>(c) + 2];
        for (int r = 0; r < 4; ++r) {
            const int row = r == 0 ? c + gx : c + plane + (r - 2) * gx;
            runs[r + 1][0] = cellStart[static_cast<std::size_t>(row) - 1];
            runs[r + 1][1] = cellStart[static_cast<std::size_t>(row) + 2];
        }
        for (int i = begin; i < end; ++i) {
            const Box& boxA = cellBoxes[static_cast<std::size_t>(i)];
            const int a = cellSlots[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < end; ++j)
                if (Overlap(boxA, cellBoxes[static_cast<std::size_t>(j)]))
                    AddPair(a, cellSlots[static_cast<std::size_t>(j)]);
            for (const auto& run : runs)
                for (int j = run[0]; j < run[1]; ++j)
                    if (Overlap(boxA, cellBoxes[static_cast<std::size_t>(j)]))
                        AddPair(a, cellSlots[static_cast<std::size_t>(j)]);
        }
        begin = end;
    }
    // Wide moving proxies against every other moving proxy.
    for (std::size_t w = 0; w < wideSlots.size(); ++w) {
        const int a = wideSlots[w];
        const Box& boxA = boxes[static_cast<std::size_t>(a)];
        for (int b : movingSlots) {
            if (b == a) continue;
            const bool bWide = cellOf[static_cast<std::size_t>(b)] < 0;
            if (bWide && b < a) continue;  // a pair of wide proxies is met from the lower slot
            if (Overlap(boxA, boxes[static_cast<std::size_t>(b)])) AddPair(a, b);
        }
    }
    // Moving against fixed, through the fixed grid.
    for (int a : movingSlots)
        ForEachFixedOverlapping(boxes[static_cast<std::size_t>(a)],
                                [this, a](int f) { AddPair(a, f); });
}

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (fixedStale) BuildFixedGrid();
    if (movingStale) BuildMovingGrid();
    CollectPairs();
    stamp = stamp == std::numeric_limits<int>::max() ? 1 : stamp + 1;
    for (const auto& [a, b] : found) {
        btBroadphasePair* pair = pairs->addOverlappingPair(slots[static_cast<std::size_t>(a)],
                                                           slots[static_cast<std::size_t>(b)]);
        if (pair) pair->m_internalTmpValue = stamp;
    }
    // Pairs whose boxes no longer touch (or that the filter now refuses) leave. Walking
    // from the end, the pair moved into a removed one's place has already been kept.
    btBroadphasePairArray& list = pairs->getOverlappingPairArray();
    for (int i = list.size() - 1; i >= 0; --i) {
        if (i >= list.size()) continue;
        btBroadphasePair& pair = list[i];
        if (pair.m_internalTmpValue != stamp)
            pairs->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
}

// ---------------------------------------------------------------------------------------
// queries

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    if (fixedStale) BuildFixedGrid();
    Box q;
    for (int a = 0; a < 3; ++a) {
        q.min[a] = aabbMin[a];
        q.max[a] = aabbMax[a];
    }
    // Between steps the game adds, removes and moves bodies, so the moving grid is often
    // out of date when it asks; the next step rebuilds it anyway. While only a few bodies
    // have changed, the grid answers for the others and the changed ones are tested one
    // by one. Past that, a few queries read every box directly (a tenth of a rebuild
    // each); only a run of them pays for the grid.
    const bool besideGrid = movingStale && gridMatchesSlots;
    if (movingStale && !besideGrid && staleQueries < kQueriesBeforeRebuild) {
        ++staleQueries;
        for (int s : movingSlots)
            if (Overlap(q, boxes[static_cast<std::size_t>(s)]))
                callback.process(slots[static_cast<std::size_t>(s)]);
        ForEachFixedOverlapping(
            q, [this, &callback](int f) { callback.process(slots[static_cast<std::size_t>(f)]); });
        return;
    }
    if (movingStale && !besideGrid) BuildMovingGrid();
    // A box in the grid has its centre within half a cell of its edges.
    // Strays beyond the grid sit in its edge cells, so a query beyond it looks there.
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = 1 + CellOn(q.min[a] - 0.5f * cell, origin[a], inverseCell, dims[a]);
        hi[a] = 1 + CellOn(q.max[a] + 0.5f * cell, origin[a], inverseCell, dims[a]);
    }
    if (!cellSlots.empty()) {
        const int gx = dims[0] + 2;
        const int gy = dims[1] + 2;
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y) {
                const std::size_t row = static_cast<std::size_t>((z * gy + y) * gx);
                for (int j = cellStart[row + lo[0]]; j < cellStart[row + hi[0] + 1]; ++j) {
                    if (!Overlap(q, cellBoxes[static_cast<std::size_t>(j)])) continue;
                    const auto s = static_cast<std::size_t>(cellSlots[static_cast<std::size_t>(j)]);
                    if (besideGrid && changedMark[s]) continue;  // met below, where it is now
                    callback.process(slots[s]);
                }
            }
    }
    for (int s : wideSlots) {
        if (besideGrid && changedMark[static_cast<std::size_t>(s)]) continue;
        if (Overlap(q, boxes[static_cast<std::size_t>(s)]))
            callback.process(slots[static_cast<std::size_t>(s)]);
    }
    if (besideGrid)
        for (int s : changedSlots) {
            Proxy* p = slots[static_cast<std::size_t>(s)];
            if (p && Overlap(q, boxes[static_cast<std::size_t>(s)])) callback.process(p);
        }
    ForEachFixedOverlapping(
        q, [this, &callback](int f) { callback.process(slots[static_cast<std::size_t>(f)]); });
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& /*rayTo*/,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    // Rays are rare (a tap, a look-up): every box is tried, against the callback's
    // current reach, which shortens as it finds hits.
    for (Proxy* p : slots) {
        if (!p) continue;
        const btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
        btScalar tmin = 0;
        if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds,
                       tmin, 0, rayCallback.m_lambda_max))
            rayCallback.process(p);
    }
}

}  // namespace petri::engine
