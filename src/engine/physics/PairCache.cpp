#include "engine/physics/PairCache.h"

#include <algorithm>

namespace petri::engine {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (pair && getNumOverlappingPairs() > before) Link(proxy0, proxy1);
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
    Unlink(proxy0, proxy1);  // a pair that is not there is in no list either
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

bool PairCache::Indexed(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) == 0;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!Indexed(proxy)) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    auto it = partners.find(proxy);
    if (it == partners.end()) return;
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other))
            cleanOverlappingPair(*pair, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    if (!Indexed(proxy)) {
        // Walks every pair; each removal comes back through removeOverlappingPair.
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    auto it = partners.find(proxy);
    if (it == partners.end()) return;
    const std::vector<btBroadphaseProxy*> others = it->second;
    for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
    partners.erase(proxy);
}

std::size_t PairCache::PartnerCount(const btBroadphaseProxy* proxy) const {
    auto it = partners.find(proxy);
    return it == partners.end() ? 0 : it->second.size();
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (Indexed(a)) partners[a].push_back(b);
    if (Indexed(b)) partners[b].push_back(a);
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    auto drop = [this](btBroadphaseProxy* from, btBroadphaseProxy* other) {
        auto it = partners.find(from);
        if (it == partners.end()) return;
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), other);
        if (pos != list.end()) {
            *pos = list.back();
            list.pop_back();
        }
        if (list.empty()) partners.erase(it);
    };
    if (Indexed(a)) drop(a, b);
    if (Indexed(b)) drop(b, a);
}

}  // namespace petri::engine
