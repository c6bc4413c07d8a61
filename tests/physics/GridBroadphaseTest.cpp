// The grid broadphase must hold exactly the pairs of boxes that touch, the same ones
// Bullet's own tree finds, after every change, and answer box and ray queries alike.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/GridBroadphase.h"
#include "engine/physics/PairCache.h"

namespace petri::engine::test {
namespace {

using PairSet = std::set<std::pair<int, int>>;

struct Scene {
    const char* name;
    unsigned seed;
    int bodies;
    float minHalf;    // half widths of the moving boxes
    float maxHalf;
    float spread;     // moving boxes start within this distance of the origin on each axis
    float step;       // how far a moving box may move in a step, on each axis
    int churn;        // bodies removed and added each step
    bool dish;        // a floor, a lid and a ring of walls as fixed boxes
    float hugeHalf;   // > 0: one moving box this large among the others
    bool flung;       // one body thrown far away (the grid must not grow huge)
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

const Scene kScenes[] = {
    {"EqualBallsCrossingCells", 11, 300, 0.3f, 0.3f, 4.0f, 0.25f, 0, false, 0.0f, false},
    {"ManySizes", 12, 300, 0.05f, 0.6f, 4.0f, 0.2f, 0, false, 0.0f, false},
    {"BodiesComeAndGo", 13, 250, 0.2f, 0.5f, 4.0f, 0.2f, 6, false, 0.0f, false},
    {"InADishOfWallsAndPlates", 14, 400, 0.2f, 0.5f, 7.0f, 0.2f, 4, true, 0.0f, false},
    {"AHugeBodyAmongThem", 15, 250, 0.2f, 0.4f, 4.0f, 0.2f, 2, true, 3.0f, false},
    {"OneBodyFlungFarAway", 16, 200, 0.2f, 0.4f, 3.0f, 0.2f, 0, true, 0.0f, true},
    {"PointBoxes", 17, 100, 0.0f, 0.0f, 1.0f, 0.05f, 0, false, 0.0f, false},
};

class Side {
public:
    virtual ~Side() = default;
    virtual btBroadphaseInterface& Broadphase() = 0;
    virtual btOverlappingPairCache& Cache() = 0;

private:
    btDefaultCollisionConfiguration configuration;  // before the dispatcher that uses it

public:
    btCollisionDispatcher dispatcher{&configuration};
};

class GridSide final : public Side {
public:
    btBroadphaseInterface& Broadphase() override { return grid; }
    btOverlappingPairCache& Cache() override { return cache; }
    PairCache cache;
    GridBroadphase grid{&cache};
};

class TreeSide final : public Side {
public:
    btBroadphaseInterface& Broadphase() override { return tree; }
    btOverlappingPairCache& Cache() override { return cache; }
    btHashedOverlappingPairCache cache;
    btDbvtBroadphase tree{&cache};
};

// One box, mirrored in both broadphases.
struct Body {
    int id;  // the test's own name for it
    btVector3 centre;
    btVector3 half;
    bool fixed;
    btCollisionObject gridObject;
    btCollisionObject treeObject;
    btBroadphaseProxy* gridProxy = nullptr;
    btBroadphaseProxy* treeProxy = nullptr;
};

class GridBroadphaseTest : public ::testing::TestWithParam<Scene> {
protected:
    void TearDown() override {
        for (auto& b : bodies) Destroy(*b);
    }

    Body& Add(const btVector3& centre, const btVector3& half, bool fixed) {
        bodies.push_back(std::make_unique<Body>());
        Body& b = *bodies.back();
        b.id = nextId++;
        b.centre = centre;
        b.half = half;
        b.fixed = fixed;
        const int group = fixed ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
        const int mask = fixed ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                               : btBroadphaseProxy::AllFilter;
        b.gridObject.setUserIndex(b.id);
        b.treeObject.setUserIndex(b.id);
        b.gridProxy = grid.Broadphase().createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE,
                                                    &b.gridObject, group, mask, &grid.dispatcher);
        b.gridObject.setBroadphaseHandle(b.gridProxy);
        b.treeProxy = tree.Broadphase().createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE,
                                                    &b.treeObject, group, mask, &tree.dispatcher);
        b.treeObject.setBroadphaseHandle(b.treeProxy);
        return b;
    }

    void Move(Body& b, const btVector3& centre) {
        b.centre = centre;
        grid.Broadphase().setAabb(b.gridProxy, centre - b.half, centre + b.half, &grid.dispatcher);
        tree.Broadphase().setAabb(b.treeProxy, centre - b.half, centre + b.half, &tree.dispatcher);
    }

    void Destroy(Body& b) {
        grid.Broadphase().destroyProxy(b.gridProxy, &grid.dispatcher);
        tree.Broadphase().destroyProxy(b.treeProxy, &tree.dispatcher);
    }

    void Remove(std::size_t index) {
        Destroy(*bodies[index]);
        bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void Step() {
        grid.Broadphase().calculateOverlappingPairs(&grid.dispatcher);
        tree.Broadphase().calculateOverlappingPairs(&tree.dispatcher);
    }

    static bool Touch(const Body& a, const Body& b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a.centre[i] - b.centre[i]) > a.half[i] + b.half[i]) return false;
        return true;
    }

    // Every body whose box touches the box at `centre` with half extents `half`.
    std::set<int> InBox(const btVector3& centre, const btVector3& half) const {
        Body probe;
        probe.centre = centre;
        probe.half = half;
        std::set<int> out;
        for (const auto& b : bodies)
            if (Touch(*b, probe)) out.insert(b->id);
        return out;
    }

    // Every pair of touching boxes of which at least one moves.
    PairSet Truth() const {
        PairSet out;
        for (std::size_t i = 0; i < bodies.size(); ++i)
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                const Body& a = *bodies[i];
                const Body& b = *bodies[j];
                if ((a.fixed && b.fixed) || !Touch(a, b)) continue;
                out.emplace(std::min(a.id, b.id), std::max(a.id, b.id));
            }
        return out;
    }

    static PairSet Pairs(btOverlappingPairCache& cache, bool touchingOnly,
                         const GridBroadphaseTest* self) {
        PairSet out;
        for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = cache.getOverlappingPairArray()[i];
            const int a = static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject)->getUserIndex();
            const int b = static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject)->getUserIndex();
            if (touchingOnly && !self->Touch(self->ById(a), self->ById(b))) continue;
            out.emplace(std::min(a, b), std::max(a, b));
        }
        return out;
    }

    const Body& ById(int id) const {
        for (const auto& b : bodies)
            if (b->id == id) return *b;
        ADD_FAILURE() << "no body " << id;
        return *bodies.front();
    }

    btVector3 RandomCentre(float spread) {
        std::uniform_real_distribution<float> u(-spread, spread);
        return btVector3(u(rng), u(rng), u(rng));
    }

    btVector3 RandomHalf(const Scene& s) {
        std::uniform_real_distribution<float> u(s.minHalf, s.maxHalf);
        const float h = s.minHalf == s.maxHalf ? s.minHalf : u(rng);
        return btVector3(h, h, h);
    }

    void AddDish(float radius, float halfDepth) {
        const int walls = 24;
        for (int i = 0; i < walls; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / walls;
            Add(btVector3(std::cos(a) * radius, std::sin(a) * radius, 0),
                btVector3(0.8f, 0.8f, halfDepth + 0.5f), true);
        }
        Add(btVector3(0, 0, -halfDepth), btVector3(radius + 1, radius + 1, 0.5f), true);
        Add(btVector3(0, 0, halfDepth), btVector3(radius + 1, radius + 1, 0.5f), true);
    }

    std::mt19937 rng;
    GridSide grid;
    TreeSide tree;
    std::vector<std::unique_ptr<Body>> bodies;
    int nextId = 0;
};

TEST_P(GridBroadphaseTest, HoldsExactlyTheTouchingPairsBulletsTreeFinds) {
    const Scene& s = GetParam();
    rng.seed(s.seed);
    if (s.dish) AddDish(s.spread + 1.0f, s.spread);
    for (int i = 0; i < s.bodies; ++i) Add(RandomCentre(s.spread), RandomHalf(s), false);
    if (s.hugeHalf > 0) Add(btVector3(0, 0, 0), btVector3(s.hugeHalf, s.hugeHalf, s.hugeHalf), false);
    Body* flung = nullptr;
    if (s.flung) flung = &Add(btVector3(0, 0, 0), RandomHalf(s), false);
    std::uniform_real_distribution<float> jitter(-s.step, s.step);
    for (int step = 0; step < 40; ++step) {
        for (auto& b : bodies) {
            if (b->fixed) continue;
            btVector3 c = b->centre + btVector3(jitter(rng), jitter(rng), jitter(rng));
            for (int i = 0; i < 3; ++i) c[i] = std::clamp(c[i], -s.spread, s.spread);
            Move(*b, c);
        }
        if (flung) Move(*flung, btVector3(1e6f, -3e5f, 2e6f) * static_cast<float>(step % 3));
        for (int k = 0; k < s.churn; ++k) {
            std::uniform_int_distribution<std::size_t> pick(0, bodies.size() - 1);
            const std::size_t i = pick(rng);
            if (bodies[i]->fixed || bodies[i].get() == flung) continue;
            Remove(i);
            Add(RandomCentre(s.spread), RandomHalf(s), false);
        }
        Step();
        const PairSet truth = Truth();
        ASSERT_EQ(Pairs(grid.Cache(), false, this), truth) << "step " << step;
        // The tree keeps pairs a while after their boxes part; the ones that touch agree.
        ASSERT_EQ(Pairs(tree.Cache(), true, this), truth) << "step " << step;
    }
    if (s.flung) {
        // Cells stay as wide as the crowd's boxes, not as the distance to the stray one.
        EXPECT_LE(grid.grid.CellSize(), 2.0f * 2.0f * s.maxHalf + 1e-4f);
    }
}

TEST_P(GridBroadphaseTest, BoxQueriesFindEveryTouchingBoxOnce) {
    const Scene& s = GetParam();
    rng.seed(s.seed + 100);
    if (s.dish) AddDish(s.spread + 1.0f, s.spread);
    for (int i = 0; i < s.bodies; ++i) Add(RandomCentre(s.spread), RandomHalf(s), false);
    if (s.hugeHalf > 0) Add(btVector3(0, 0, 0), btVector3(s.hugeHalf, s.hugeHalf, s.hugeHalf), false);
    Step();
    // Some boxes move after the step, as the game's do before it asks: the query must see
    // where they are now.
    for (std::size_t i = 0; i < bodies.size(); i += 3)
        if (!bodies[i]->fixed) Move(*bodies[i], RandomCentre(s.spread));
    struct CountingCollector final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            ++seen[static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex()];
            return true;
        }
        std::map<int, int> seen;
    };
    for (int q = 0; q < 30; ++q) {
        const btVector3 centre = RandomCentre(s.spread + 2.0f);
        const float r = 0.1f + 0.2f * static_cast<float>(q);
        const btVector3 half(r, r, r);
        CountingCollector gridFound;
        grid.Broadphase().aabbTest(centre - half, centre + half, gridFound);
        const std::set<int> expected = InBox(centre, half);
        std::set<int> got;
        for (const auto& [id, times] : gridFound.seen) {
            got.insert(id);
            EXPECT_EQ(times, 1) << "body " << id << " reported " << times << " times";
        }
        EXPECT_EQ(got, expected) << "query " << q;
    }
}

// The game asks between steps, after it has added, removed and moved bodies: every query
// in a run of them must see the boxes as they are at that moment, whether it reads the
// boxes directly or a grid rebuilt for it, and the next step must pair them all.
TEST_P(GridBroadphaseTest, BoxQueriesBetweenStepsSeeEveryChangeMadeBeforeThem) {
    const Scene& s = GetParam();
    rng.seed(s.seed + 200);
    if (s.dish) AddDish(s.spread + 1.0f, s.spread);
    for (int i = 0; i < s.bodies; ++i) Add(RandomCentre(s.spread), RandomHalf(s), false);
    Body* huge = nullptr;
    if (s.hugeHalf > 0)
        huge = &Add(btVector3(0, 0, 0), btVector3(s.hugeHalf, s.hugeHalf, s.hugeHalf), false);
    struct SetCollector final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            const int id = static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
            twice |= !found.insert(id).second;
            return true;
        }
        std::set<int> found;
        bool twice = false;
    };
    std::uniform_int_distribution<int> change(0, 3);
    for (int step = 0; step < 4; ++step) {
        Step();
        for (int q = 0; q < 24; ++q) {
            // Most queries follow a change (one body moved, one replaced, or both); some
            // follow none, so queries on an unchanged grid come between them.
            const int what = change(rng);
            std::uniform_int_distribution<std::size_t> pick(0, bodies.size() - 1);
            if (what & 1) {
                Body& b = *bodies[pick(rng)];
                if (!b.fixed) Move(b, RandomCentre(s.spread));
            }
            if (what & 2) {
                const std::size_t i = pick(rng);
                if (!bodies[i]->fixed) {
                    Remove(i);
                    Add(RandomCentre(s.spread), RandomHalf(s), false);
                }
            }
            // The huge body (tested apart from the grid's cells) moves too, and leaves.
            if (huge && q % 8 == 5) Move(*huge, RandomCentre(s.spread * 0.5f));
            if (huge && step == 3 && q == 20) {
                for (std::size_t i = 0; i < bodies.size(); ++i)
                    if (bodies[i].get() == huge) Remove(i);
                huge = nullptr;
            }
            if (step == 2 && q == 12) {
                // Most of the crowd leaves at once: the broadphase closes up its slots
                // between two queries.
                for (std::size_t i = bodies.size(); i-- > 0;)
                    if (!bodies[i]->fixed && i % 4 != 0) Remove(i);
            }
            const btVector3 centre = RandomCentre(s.spread);
            const float r = 0.2f + 0.15f * static_cast<float>(q);
            const btVector3 half(r, r, r);
            SetCollector got;
            grid.Broadphase().aabbTest(centre - half, centre + half, got);
            const std::set<int> expected = InBox(centre, half);
            ASSERT_FALSE(got.twice) << "step " << step << " query " << q;
            ASSERT_EQ(got.found, expected) << "step " << step << " query " << q;
        }
    }
    Step();
    EXPECT_EQ(Pairs(grid.Cache(), false, this), Truth());
}

// Slots close up when half of them are free; that can happen between two queries with
// the grid built before it, which then names proxies by slots they no longer have.
TEST_F(GridBroadphaseTest, BoxQueriesRightAfterTheSlotsCloseUp) {
    rng.seed(5);
    for (int i = 0; i < 200; ++i) Add(RandomCentre(3.0f), btVector3(0.3f, 0.3f, 0.3f), false);
    // Half of them leave: one more and the slots close up.
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (i % 2 == 1) Remove(i);
    Step();
    struct SetCollector final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            found.insert(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
            return true;
        }
        std::set<int> found;
    };
    for (int leaving = 0; leaving < 8; ++leaving) {
        Remove(bodies.size() / 2);
        for (int q = 0; q < 4; ++q) {
            const btVector3 centre = RandomCentre(3.0f);
            const btVector3 half(1.5f, 1.5f, 1.5f);
            SetCollector got;
            grid.Broadphase().aabbTest(centre - half, centre + half, got);
            const std::set<int> expected = InBox(centre, half);
            ASSERT_EQ(got.found, expected) << "after " << leaving + 1 << " more left, query " << q;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GridBroadphaseTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

struct RayCollector final : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.insert(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }
    std::set<int> found;
};

TEST(GridBroadphaseRays, ARayMeetsTheBoxesAlongItAsBulletsTreeDoes) {
    PairCache cache;
    GridBroadphase grid(&cache);
    btHashedOverlappingPairCache treeCache;
    btDbvtBroadphase tree(&treeCache);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> proxies;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-5.0f, 5.0f);
    for (int i = 0; i < 200; ++i) {
        const btVector3 c(u(rng), u(rng), u(rng));
        const btVector3 h(0.3f, 0.3f, 0.3f);
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setUserIndex(i);
        proxies.emplace_back(
            grid.createProxy(c - h, c + h, BOX_SHAPE_PROXYTYPE, objects.back().get(),
                             btBroadphaseProxy::DefaultFilter, -1, &dispatcher),
            tree.createProxy(c - h, c + h, BOX_SHAPE_PROXYTYPE, objects.back().get(),
                             btBroadphaseProxy::DefaultFilter, -1, &dispatcher));
    }
    grid.calculateOverlappingPairs(&dispatcher);
    tree.calculateOverlappingPairs(&dispatcher);
    for (int r = 0; r < 20; ++r) {
        const btVector3 from(u(rng), u(rng), -8.0f);
        const btVector3 to(u(rng), u(rng), 8.0f);
        const btVector3 dir = (to - from);
        RayCollector onGrid, onTree;
        for (RayCollector* c : {&onGrid, &onTree}) {
            c->m_rayDirectionInverse.setValue(1.0f / dir.x(), 1.0f / dir.y(), 1.0f / dir.z());
            for (int i = 0; i < 3; ++i) c->m_signs[i] = c->m_rayDirectionInverse[i] < 0.0f;
            c->m_lambda_max = 1.0f;
        }
        grid.rayTest(from, to, onGrid);
        tree.rayTest(from, to, onTree);
        // The tree also offers boxes whose branch the ray crosses; the grid's must be
        // exactly those whose own box it crosses, which the tree offers too.
        for (int id : onGrid.found) EXPECT_TRUE(onTree.found.count(id)) << "ray " << r << " box " << id;
        for (int id : onTree.found) {
            const auto& p = proxies[static_cast<std::size_t>(id)].first;
            const btVector3 bounds[2] = {p->m_aabbMin, p->m_aabbMax};
            btScalar t = 0;
            const bool hit = btRayAabb2(from, onGrid.m_rayDirectionInverse, onGrid.m_signs, bounds,
                                        t, 0, 1);
            EXPECT_EQ(onGrid.found.count(id) == 1, hit) << "ray " << r << " box " << id;
        }
    }
    for (auto& [g, t] : proxies) {
        grid.destroyProxy(g, &dispatcher);
        tree.destroyProxy(t, &dispatcher);
    }
}

TEST(GridBroadphaseOrder, TheSameCallsGiveTheSamePairListInTheSameOrder) {
    // Two broadphases fed the same boxes in the same order: pair by pair the same list,
    // each step, as bodies move, leave and are replaced.
    struct Run {
        PairCache cache;
        GridBroadphase grid{&cache};
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher{&configuration};
        std::vector<std::unique_ptr<btCollisionObject>> objects;
        std::vector<btBroadphaseProxy*> proxies;
        std::vector<std::vector<std::pair<int, int>>> lists;
    };
    auto play = [](Run& run) {
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> u(-3.0f, 3.0f);
        const btVector3 h(0.35f, 0.35f, 0.35f);
        auto add = [&](int id) {
            run.objects.push_back(std::make_unique<btCollisionObject>());
            run.objects.back()->setUserIndex(id);
            const btVector3 c(u(rng), u(rng), u(rng));
            run.proxies.push_back(run.grid.createProxy(c - h, c + h, SPHERE_SHAPE_PROXYTYPE,
                                                       run.objects.back().get(),
                                                       btBroadphaseProxy::DefaultFilter, -1,
                                                       &run.dispatcher));
        };
        for (int i = 0; i < 150; ++i) add(i);
        for (int step = 0; step < 30; ++step) {
            for (btBroadphaseProxy* p : run.proxies) {
                const btVector3 c(u(rng), u(rng), u(rng));
                run.grid.setAabb(p, c - h, c + h, &run.dispatcher);
            }
            const std::size_t gone = static_cast<std::size_t>(step * 7) % run.proxies.size();
            run.grid.destroyProxy(run.proxies[gone], &run.dispatcher);
            run.proxies.erase(run.proxies.begin() + static_cast<std::ptrdiff_t>(gone));
            add(1000 + step);
            run.grid.calculateOverlappingPairs(&run.dispatcher);
            std::vector<std::pair<int, int>> list;
            for (int i = 0; i < run.cache.getNumOverlappingPairs(); ++i) {
                const btBroadphasePair& p = run.cache.getOverlappingPairArray()[i];
                list.emplace_back(
                    static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject)->getUserIndex(),
                    static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject)->getUserIndex());
            }
            run.lists.push_back(std::move(list));
        }
        for (btBroadphaseProxy* p : run.proxies) run.grid.destroyProxy(p, &run.dispatcher);
    };
    auto first = std::make_unique<Run>();
    auto second = std::make_unique<Run>();
    play(*first);
    play(*second);
    ASSERT_EQ(first->lists.size(), second->lists.size());
    for (std::size_t s = 0; s < first->lists.size(); ++s) {
        EXPECT_FALSE(first->lists[s].empty());
        EXPECT_EQ(first->lists[s], second->lists[s]) << "step " << s;
    }
}

}  // namespace
}  // namespace petri::engine::test
