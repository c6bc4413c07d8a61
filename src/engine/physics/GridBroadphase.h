#pragma once
// A broadphase made for a crowd of near-equal moving bodies among a few fixed shapes.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#include <cstdint>
#include <vector>

class btOverlappingPairCache;

namespace petri::engine {

/// Finds overlapping boxes with a uniform grid rebuilt every step instead of a tree kept up
/// to date as boxes move: in a full dish nearly every body moves every step, so the tree
/// is reshaped all the time, while a grid of cells as wide as the widest moving body is
/// made in two passes over the bodies and finds each body's neighbours in the 27 cells
/// around its own.
///
/// Three kinds of proxy:
///  - moving proxies (every proxy outside the static filter group) no wider than the
///    cell: one cell each, by the centre of the box;
///  - moving proxies much wider than the crowd (a burst, a zone carried by a body): tested
///    against every box, so one of them cannot make the cells huge;
///  - fixed proxies (static filter group: walls, floor, lid): kept in their own coarse grid,
///    each in every cell its box covers; rebuilt only when one of them is added, moved
///    or removed. Two fixed proxies are never paired.
///
/// Pairs are found afresh every step in a fixed order (cell by cell, then by proxy id
/// within a cell), new ones added to the pair cache in that order and the ones whose
/// boxes no longer touch removed, so the same boxes always give the same pair list.
class GridBroadphase final : public btBroadphaseInterface {
public:
    /// `pairs` is not owned and must outlive the broadphase.
    explicit GridBroadphase(btOverlappingPairCache* pairs);
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                 btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    /// Calls `callback` once for every box that touches the query's, as the boxes are now
    /// (moved, added or removed since the last step included), in no promised order.
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    /// A fresh proxy id for something the world tests itself instead of through the
    /// broadphase, so that it sorts among the proxies as if it were one.
    int TakeProxyId() { return ++lastId; }

    /// The width of a cell of the moving grid as last built (for tests).
    float CellSize() const { return cell; }

private:
    struct Proxy;
    struct Box {
        float min[3];
        float max[3];
    };

    static bool Overlap(const Box& a, const Box& b);
    // Closes up the freed slots, keeping the proxies' order.
    void Compact();
    void BuildMovingGrid();
    void BuildFixedGrid();
    // Cell range of `box` in the fixed grid, clamped; false when the fixed grid is empty.
    bool FixedRange(const Box& box, int lo[3], int hi[3]) const;
    // Calls `touch(slot)` once for each fixed proxy whose box overlaps `box`.
    template <class Touch>
    void ForEachFixedOverlapping(const Box& box, Touch&& touch);
    void CollectPairs();
    void AddPair(int a, int b);
    // Notes that a moving proxy's box is not the one the grid holds for it.
    void NoteChanged(int slot);
    void NextVisit();

    btOverlappingPairCache* pairs;
    std::vector<Proxy*> slots;      // in creation order; null where freed
    std::vector<Box> boxes;         // by slot
    std::size_t holes = 0;          // freed slots not yet closed up
    std::vector<int> movingSlots;   // every moving proxy, by slot
    std::vector<int> fixedSlots;    // every fixed proxy, by slot
    int lastId = 0;

    // Moving grid: cell index of each cell's first entry (cells + 1 values) and the slots
    // of the proxies in cell order.
    bool movingStale = true;
    int staleQueries = 0;           // box queries answered without the grid since it went stale
    // Moving proxies added, moved or removed since the grid was built, while they are few
    // and the grid's slot numbers still hold (gridMatchesSlots); marked by slot.
    bool gridMatchesSlots = false;
    std::vector<int> changedSlots;
    std::vector<std::uint8_t> changedMark;
    float cell = 1.0f;
    float inverseCell = 1.0f;
    float origin[3] = {0, 0, 0};
    int dims[3] = {1, 1, 1};        // cells on each axis, without the padding around them
    std::vector<int> cellStart;
    std::vector<int> cellSlots;
    std::vector<Box> cellBoxes;     // the boxes of cellSlots, beside each other
    std::vector<int> fill;          // scratch
    std::vector<float> widths;      // scratch, by place in movingSlots
    std::vector<int> cellOf;        // by slot, for proxies in the grid
    std::vector<int> wideSlots;     // moving proxies too wide for the grid
    std::vector<float> centres;     // scratch

    // Fixed grid: same layout, each proxy in every cell it covers.
    bool fixedStale = true;
    float fixedInverseCell[3] = {1, 1, 1};
    float fixedOrigin[3] = {0, 0, 0};
    int fixedDims[3] = {0, 0, 0};
    std::vector<int> fixedStart;
    std::vector<int> fixedEntries;
    std::vector<std::uint32_t> fixedSeen;  // by slot: last visit that met it
    std::uint32_t visit = 0;

    std::vector<std::pair<int, int>> found;  // this step's overlapping slots
    int stamp = 0;
};

}  // namespace petri::engine
