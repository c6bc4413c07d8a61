#pragma once
// Bullet's hashed pair cache with an index from each proxy to its partners.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <vector>

namespace petri::engine {

/// Bullet's own cache finds the pairs of a proxy that leaves the broadphase by walking
/// every pair in the world, twice. Units are born, die, switch off their colliders and
/// turn kinematic all the time in a full dish, so this cache also keeps, for each proxy of
/// a body, the proxies it is paired with: removing a body then costs its own pairs only.
/// Static proxies (walls, plates, zones) keep no list: they may be paired with every unit,
/// are rarely removed, and then fall back to Bullet's walk. A body's list can still be
/// long (a kinematic trigger that covers the dish pairs with every unit), so each entry
/// also records where its owner sits in the partner's list: dropping a pair searches only
/// the shorter of the two lists.
///
/// A proxy finds its list through its collision object's user index 3, which this cache
/// owns (-1: no list): no lookup by address, which cost a hash and two scattered loads per
/// pair added or dropped. A proxy without a collision object keeps no list.
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;

    /// Partners of `proxy` (for tests).
    std::size_t PartnerCount(const btBroadphaseProxy* proxy) const;
    /// Whether `other` is listed as a partner of `proxy` (for tests).
    bool IsPartner(const btBroadphaseProxy* proxy, const btBroadphaseProxy* other) const;

private:
    static bool Indexed(const btBroadphaseProxy* proxy);
    // The list slot of `proxy`, or -1.
    static int SlotOf(const btBroadphaseProxy* proxy);
    // The list slot of an indexed proxy, given one when it has none.
    int SlotFor(btBroadphaseProxy* proxy);
    void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);

    struct Entry {
        btBroadphaseProxy* partner;
        // Where the owner of this list sits in the partner's list (when it keeps one).
        std::uint32_t back;
    };
    using List = std::vector<Entry>;
    // Removes entry `i` of `owner`'s list by moving the last entry into its place.
    void RemoveAt(const btBroadphaseProxy* owner, List& list, std::uint32_t i);
    // The partner list of `proxy`, or null when it keeps none.
    List* ListOf(const btBroadphaseProxy* proxy);
    const List* ListOf(const btBroadphaseProxy* proxy) const;

    // Partner lists by slot; a freed slot's list is emptied but keeps its room for the
    // next proxy that takes the slot.
    std::vector<List> lists;
    std::vector<int> freeSlots;
};

}  // namespace petri::engine
