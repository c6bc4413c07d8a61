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
    if (findPair(proxy0, proxy1)) Unlink(proxy0, proxy1);
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto it = partners.find(proxy);
    if (it == partners.end()) return;
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other))
            cleanOverlappingPair(*pair, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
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
    partners[a].push_back(b);
    partners[b].push_back(a);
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
    drop(a, b);
    drop(b, a);
}

}  // namespace petri::engine
