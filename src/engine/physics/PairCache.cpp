#include "engine/physics/PairCache.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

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
    return (proxy->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) == 0 &&
           proxy->m_clientObject != nullptr;
}

int PairCache::SlotOf(const btBroadphaseProxy* proxy) {
    if (!Indexed(proxy)) return -1;
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
}

int PairCache::SlotFor(btBroadphaseProxy* proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    int slot = object->getUserIndex3();
    if (slot >= 0) return slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<int>(lists.size());
        lists.emplace_back();
    }
    object->setUserIndex3(slot);
    return slot;
}

PairCache::List* PairCache::ListOf(const btBroadphaseProxy* proxy) {
    const int slot = SlotOf(proxy);
    return slot < 0 ? nullptr : &lists[static_cast<std::size_t>(slot)];
}

const PairCache::List* PairCache::ListOf(const btBroadphaseProxy* proxy) const {
    return const_cast<PairCache*>(this)->ListOf(proxy);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!Indexed(proxy)) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    if (const List* list = ListOf(proxy))
        for (const Entry& e : *list)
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
    const int slot = SlotOf(proxy);
    if (slot < 0) return;
    List& list = lists[static_cast<std::size_t>(slot)];
    std::vector<btBroadphaseProxy*> others;
    others.reserve(list.size());
    for (const Entry& e : list) others.push_back(e.partner);
    for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
    // The proxy leaves the broadphase: its slot is free for the next one.
    list.clear();
    freeSlots.push_back(slot);
    static_cast<btCollisionObject*>(proxy->m_clientObject)->setUserIndex3(-1);
}

std::size_t PairCache::PartnerCount(const btBroadphaseProxy* proxy) const {
    const List* list = ListOf(proxy);
    return list ? list->size() : 0;
}

bool PairCache::IsPartner(const btBroadphaseProxy* proxy, const btBroadphaseProxy* other) const {
    const List* list = ListOf(proxy);
    return list && std::any_of(list->begin(), list->end(),
                               [other](const Entry& e) { return e.partner == other; });
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // Both slots first: taking the second may grow `lists`.
    const int sa = Indexed(a) ? SlotFor(a) : -1;
    const int sb = Indexed(b) ? SlotFor(b) : -1;
    List* la = sa < 0 ? nullptr : &lists[static_cast<std::size_t>(sa)];
    List* lb = sb < 0 ? nullptr : &lists[static_cast<std::size_t>(sb)];
    const auto atA = static_cast<std::uint32_t>(la ? la->size() : 0);
    const auto atB = static_cast<std::uint32_t>(lb ? lb->size() : 0);
    if (la) la->push_back({b, atB});
    if (lb) lb->push_back({a, atA});
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    List* la = ListOf(a);
    List* lb = ListOf(b);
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
    // and the proxy's next pair would only allocate it again. A proxy's list is released
    // when the proxy leaves the broadphase (removeOverlappingPairsContainingProxy).
}

void PairCache::RemoveAt(const btBroadphaseProxy* owner, List& list, std::uint32_t i) {
    assert(i < list.size());
    const auto last = static_cast<std::uint32_t>(list.size() - 1);
    if (i != last) {
        list[i] = list[last];
        // The moved partner's own entry for `owner` must follow it to its new place.
        const Entry& moved = list[i];
        if (List* partnerList = ListOf(moved.partner)) {
            Entry& mirror = (*partnerList)[moved.back];
            assert(mirror.partner == owner);
            mirror.back = i;
        }
    }
    list.pop_back();
    (void)owner;
}

}  // namespace petri::engine
