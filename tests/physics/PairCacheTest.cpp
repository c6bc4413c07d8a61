// The indexed pair cache must agree with Bullet's own pair list at every change.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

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
        btBroadphaseProxy* p = broadphase.createProxy(
            centre - half, centre + half, BOX_SHAPE_PROXYTYPE, nullptr, group, -1, &dispatcher);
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
    // keep no list), and the index holds nothing more.
    void ExpectIndexMatchesPairs() {
        std::size_t indexed = 0;
        for (btBroadphaseProxy* p : proxies) indexed += cache.PartnerCount(p);
        std::size_t expected = 0;
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
            expected += (IsStatic(pair.m_pProxy0) ? 0 : 1) + (IsStatic(pair.m_pProxy1) ? 0 : 1);
        }
        EXPECT_EQ(indexed, expected);
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
            if (!IsStatic(pair.m_pProxy0)) {
                EXPECT_GE(cache.PartnerCount(pair.m_pProxy0), 1u);
            }
            if (!IsStatic(pair.m_pProxy1)) {
                EXPECT_GE(cache.PartnerCount(pair.m_pProxy1), 1u);
            }
        }
    }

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
    EXPECT_EQ(cache.PartnerCount(a), 0u);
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

}  // namespace
}  // namespace petri::engine::test
