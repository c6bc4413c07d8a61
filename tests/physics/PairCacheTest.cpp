// The indexed pair cache must agree with Bullet's own pair list at every change.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PairCache.h"

namespace petri::engine::test {
namespace {

class PairCacheTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    }
    btBroadphaseProxy* Add(const btVector3& centre, int group = btBroadphaseProxy::DefaultFilter) {
        const btVector3 half(0.5f, 0.5f, 0.5f);
        // Each proxy has its collision object, as in a world: the cache keeps its index there.
        objects.push_back(std::make_unique<btCollisionObject>());
        btBroadphaseProxy* p =
            broadphase.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE,
                                   objects.back().get(), group, -1, &dispatcher);
        objects.back()->setBroadphaseHandle(p);
        proxies.push_back(p);
        return p;
    }
    void MoveTo(btBroadphaseProxy* p, const btVector3& centre) {
        const btVector3 half(0.5f, 0.5f, 0.5f);
        broadphase.setAabb(p, centre - half, centre + half, &dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    static bool IsStatic(const btBroadphaseProxy* p) {
        return (p->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) != 0;
    }
    // Every pair Bullet holds is in the index (on the side of each body, static proxies
    // keep no list), and the index holds nothing more: proxy by proxy, its partner count
    // is the number of pairs it is in.
    void ExpectIndexMatchesPairs() {
        for (btBroadphaseProxy* p : proxies) {
            std::size_t expected = 0;
            for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
                const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
                if (pair.m_pProxy0 == p || pair.m_pProxy1 == p) ++expected;
            }
            EXPECT_EQ(cache.PartnerCount(p), IsStatic(p) ? 0u : expected);
        }
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
            if (!IsStatic(pair.m_pProxy0)) {
                EXPECT_TRUE(cache.IsPartner(pair.m_pProxy0, pair.m_pProxy1));
            }
            if (!IsStatic(pair.m_pProxy1)) {
                EXPECT_TRUE(cache.IsPartner(pair.m_pProxy1, pair.m_pProxy0));
            }
        }
    }
    void Destroy(btBroadphaseProxy* p) {
        cache.cleanProxyFromPairs(p, &dispatcher);
        broadphase.destroyProxy(p, &dispatcher);
        proxies.erase(std::find(proxies.begin(), proxies.end(), p));
    }

    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    PairCache cache;
    btDbvtBroadphase broadphase{&cache};
    std::vector<btBroadphaseProxy*> proxies;
};

TEST_F(PairCacheTest, RemovingAProxyDropsExactlyItsPairs) {
    btBroadphaseProxy* a = Add(btVector3(0, 0, 0));
    btBroadphaseProxy* b = Add(btVector3(0.5f, 0, 0));
    btBroadphaseProxy* c = Add(btVector3(0, 0.5f, 0));
    Add(btVector3(10, 0, 0));
    broadphase.calculateOverlappingPairs(&dispatcher);
    ASSERT_EQ(cache.getNumOverlappingPairs(), 3);
    ExpectIndexMatchesPairs();

    cache.cleanProxyFromPairs(a, &dispatcher);
    broadphase.destroyProxy(a, &dispatcher);
    proxies.erase(proxies.begin());
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    EXPECT_NE(cache.findPair(b, c), nullptr);
    EXPECT_EQ(objects[0]->getUserIndex3(), -1) << "the gone proxy's list is released";
    ExpectIndexMatchesPairs();
}

// Lists are reused by later proxies (units are born and die all the time): a proxy that
// takes a released list starts with no partners of its predecessor.
TEST_F(PairCacheTest, AProxyTakingAReleasedListStartsWithItsOwnPartnersOnly) {
    btBroadphaseProxy* a = Add(btVector3(0, 0, 0));
    btBroadphaseProxy* b = Add(btVector3(0.5f, 0, 0));
    Add(btVector3(0, 0.5f, 0));
    broadphase.calculateOverlappingPairs(&dispatcher);
    ASSERT_EQ(cache.getNumOverlappingPairs(), 3);
    const int released = objects[0]->getUserIndex3();
    ASSERT_GE(released, 0);
    Destroy(a);
    Destroy(b);
    btBroadphaseProxy* lone = Add(btVector3(30, 0, 0));
    btBroadphaseProxy* mate = Add(btVector3(30.5f, 0, 0));
    broadphase.calculateOverlappingPairs(&dispatcher);
    EXPECT_EQ(cache.PartnerCount(lone), 1u);
    EXPECT_TRUE(cache.IsPartner(lone, mate));
    ExpectIndexMatchesPairs();
}

TEST_F(PairCacheTest, PairsThatDriftApartLeaveTheIndex) {
    btBroadphaseProxy* a = Add(btVector3(0, 0, 0));
    btBroadphaseProxy* b = Add(btVector3(0.5f, 0, 0));
    broadphase.calculateOverlappingPairs(&dispatcher);
    ASSERT_EQ(cache.getNumOverlappingPairs(), 1);
    MoveTo(b, btVector3(20, 0, 0));
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
    EXPECT_EQ(cache.PartnerCount(a), 0u);
    MoveTo(b, btVector3(0.2f, 0, 0));
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    ExpectIndexMatchesPairs();
    for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    proxies.clear();
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
}

TEST_F(PairCacheTest, StaticProxyPairedWithManyBodiesIsRemovedCompletely) {
    btBroadphaseProxy* floor = Add(btVector3(0, 0, 0), int(btBroadphaseProxy::StaticFilter));
    btBroadphaseProxy* a = Add(btVector3(0.3f, 0, 0));
    btBroadphaseProxy* b = Add(btVector3(-0.3f, 0, 0));
    broadphase.calculateOverlappingPairs(&dispatcher);
    ASSERT_EQ(cache.getNumOverlappingPairs(), 3);
    ExpectIndexMatchesPairs();

    // A body leaves: its pair with the static proxy goes, the other body's stays.
    cache.cleanProxyFromPairs(a, &dispatcher);
    broadphase.destroyProxy(a, &dispatcher);
    proxies.erase(proxies.begin() + 1);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    EXPECT_NE(cache.findPair(floor, b), nullptr);
    ExpectIndexMatchesPairs();

    // The static proxy leaves through Bullet's own walk; the body's list follows.
    cache.cleanProxyFromPairs(floor, &dispatcher);
    broadphase.destroyProxy(floor, &dispatcher);
    proxies.erase(proxies.begin());
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
    EXPECT_EQ(cache.PartnerCount(b), 0u);
}

// A body that overlaps many others (a kinematic zone over the dish) holds a long list;
// its partners leave in an order that moves entries around inside both sides' lists, and
// each list must still name exactly the partners Bullet pairs it with.
TEST_F(PairCacheTest, HubBodyListStaysExactWhilePartnersComeAndGo) {
    btBroadphaseProxy* hub = Add(btVector3(0, 0, 0));
    std::vector<btBroadphaseProxy*> spokes;
    for (int i = 0; i < 12; ++i) {
        const float a = 0.5236f * static_cast<float>(i);
        spokes.push_back(Add(btVector3(0.8f * std::cos(a), 0.8f * std::sin(a), 0)));
    }
    broadphase.calculateOverlappingPairs(&dispatcher);
    ASSERT_EQ(cache.PartnerCount(hub), 12u);
    ExpectIndexMatchesPairs();

    // Pairs dropped one by one (as when boxes drift apart) and one added back, then
    // spokes leaving as whole proxies.
    for (int i : {3, 0, 11}) cache.removeOverlappingPair(hub, spokes[i], &dispatcher);
    EXPECT_EQ(cache.PartnerCount(hub), 9u);
    ExpectIndexMatchesPairs();
    cache.addOverlappingPair(spokes[0], hub);
    EXPECT_EQ(cache.PartnerCount(hub), 10u);
    ExpectIndexMatchesPairs();
    for (int i : {5, 1, 10, 0, 7}) {
        Destroy(spokes[i]);
        ExpectIndexMatchesPairs();
    }
    EXPECT_EQ(cache.PartnerCount(hub), 5u);  // 2, 4, 6, 8, 9
    Destroy(hub);
    ExpectIndexMatchesPairs();
}

}  // namespace
}  // namespace petri::engine::test
