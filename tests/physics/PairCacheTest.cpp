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
    btBroadphaseProxy* Add(const btVector3& centre) {
        const btVector3 half(0.5f, 0.5f, 0.5f);
        btBroadphaseProxy* p = broadphase.createProxy(
            centre - half, centre + half, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher);
        proxies.push_back(p);
        return p;
    }
    void MoveTo(btBroadphaseProxy* p, const btVector3& centre) {
        const btVector3 half(0.5f, 0.5f, 0.5f);
        broadphase.setAabb(p, centre - half, centre + half, &dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    // Every pair Bullet holds is in the index, and the index holds nothing more.
    void ExpectIndexMatchesPairs() {
        std::size_t indexed = 0;
        for (btBroadphaseProxy* p : proxies) indexed += cache.PartnerCount(p);
        EXPECT_EQ(indexed, 2u * static_cast<std::size_t>(cache.getNumOverlappingPairs()));
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
            EXPECT_GE(cache.PartnerCount(pair.m_pProxy0), 1u);
            EXPECT_GE(cache.PartnerCount(pair.m_pProxy1), 1u);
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

}  // namespace
}  // namespace petri::engine::test
