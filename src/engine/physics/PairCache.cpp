#include "engine/physics/PairCache.h"

#include <algorithm>
#include <cassert>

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
    for (const Entry& e : it->second)
        if (btBroadphasePair* pair = findPair(proxy, e.partner))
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
    std::vector<btBroadphaseProxy*> others;
    others.reserve(it->second.size());
    for (const Entry& e : it->second) others.push_back(e.partner);
    for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
    partners.erase(proxy);
}

std::size_t PairCache::PartnerCount(const btBroadphaseProxy* proxy) const {
    auto it = partners.find(proxy);
    return it == partners.end() ? 0 : it->second.size();
}

bool PairCache::IsPartner(const btBroadphaseProxy* proxy, const btBroadphaseProxy* other) const {
    auto it = partners.find(proxy);
    if (it == partners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [other](const Entry& e) { return e.partner == other; });
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // References into the map stay valid when it grows.
    List* la = Indexed(a) ? &partners[a] : nullptr;
    List* lb = Indexed(b) ? &partners[b] : nullptr;
    const auto atA = static_cast<std::uint32_t>(la ? la->size() : 0);
    const auto atB = static_cast<std::uint32_t>(lb ? lb->size() : 0);
    if (la) la->push_back({b, atB});
    if (lb) lb->push_back({a, atA});
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    auto ia = Indexed(a) ? partners.find(a) : partners.end();
    auto ib = Indexed(b) ? partners.find(b) : partners.end();
    List* la = ia == partners.end() ? nullptr : &ia->second;
    List* lb = ib == partners.end() ? nullptr : &ib->second;
    if (!la && !lb) return;
    // Find the pair in the shorter list; its entry tells where it sits in the other.
    const bool searchA = la && (!lb || la->size() <= lb->size());
    List& searched = searchA ? *la : *lb;
    const btBroadphaseProxy* wanted = searchA ? b : a;
    auto pos = std::find_if(searched.begin(), searched.end(),
                            [wanted](const Entry& e) { return e.partner == wanted; });
    if (pos == searched.end()) return;  // a pair that is not there is in no list either
    const auto i = static_cast<std::uint32_t>(pos - searched.begin());
    const std::uint32_t j = pos->back;
    if (searchA) {
        RemoveAt(a, *la, i);
        if (lb) RemoveAt(b, *lb, j);
    } else {
        RemoveAt(b, *lb, i);
        if (la) RemoveAt(a, *la, j);
    }
    // An emptied list stays, with its room: pairs come and go every step in a busy dish,
    // and the proxy's next pair would only allocate it again. A proxy's list goes when
    // the proxy leaves the broadphase (removeOverlappingPairsContainingProxy).
}

void PairCache::RemoveAt(const btBroadphaseProxy* owner, List& list, std::uint32_t i) {
    assert(i < list.size());
    const auto last = static_cast<std::uint32_t>(list.size() - 1);
    if (i != last) {
        list[i] = list[last];
        // The moved partner's own entry for `owner` must follow it to its new place.
        const Entry& moved = list[i];
        if (Indexed(moved.partner)) {
            Entry& mirror = partners.find(moved.partner)->second[moved.back];
            assert(mirror.partner == owner);
            mirror.back = i;
        }
    }
    list.pop_back();
    (void)owner;
}

}  // namespace petri::engine
