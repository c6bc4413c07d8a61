// The burst pool and the burst's own play-and-return cycle, on a small scene of their own.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "simulation/MicroPool.h"
#include "simulation/ShowEffect.h"

namespace petri::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Runs bursts through one full cycle on a scene that holds nothing but the pool: take, set the
// scale, switch on, play for 0.4 s, switch off and return to a queue. The pool hands out a waiting
// burst if there is one and creates another if not, and a burst in play is in no queue. On
// finishing, the burst chooses its queue by effectIndex and restores its colour and scale, so the
// next user finds it as new. The last test checks the renderer's draw list as bursts switch on and
// off.
constexpr Color kBurstColor{0.2f, 0.9f, 0.4f, 0.8f};

class PoolTest : public ::testing::Test {
protected:
    // The template is registered before the scene, and the pool's Instance is read only after the
    // load that creates it.
    void SetUp() override {
        engine::Log::SetEcho(false);
        burst = engine.RegisterTemplate("burst", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("burst", parent);
            // Built switched off, so a burst does not begin to play before its taker has placed
            // and scaled it.
            go->SetActive(false);
            go->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Sphere(),
                                                   engine::Material::Create(kBurstColor, true));
            // Index 2 sends a finished burst to the engulf queue, which is why most tests take
            // from that one.
            go->AddComponent<ShowEffect>()->effectIndex = 2;
            return go;
        });
        engine.RegisterScene(
            "pool", [](engine::Scene&) { GameObject::Create("pool")->AddComponent<MicroPool>(); });
        ASSERT_TRUE(engine.LoadSceneNow("pool"));
        pool = MicroPool::Instance;
        ASSERT_NE(pool, nullptr);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
    }
    static engine::Material* MaterialOf(GameObject* go) {
        return go->GetComponent<engine::MeshRenderer>()->GetMaterial();
    }
    // What the spawner does with a burst it took.
    static void Play(GameObject* go, float scale) {
        // The scale goes in before the burst is switched on, as the growth starts from the scale
        // it has at that point.
        go->GetTransform().SetLocalScale(Vec3(scale));
        go->SetActive(true);
    }

    engine::StandardEngine engine;
    const engine::Template* burst = nullptr;
    MicroPool* pool = nullptr;
};

// At 12 frames, 0.2 s, the burst is halfway; 15 more make 0.45 s, just past its end. The queue is
// checked at both points to show that the return happens at the end and not at the start.
TEST_F(PoolTest, AnEmptyQueueMakesANewBurstAndStaysEmptyUntilItFinishes) {
    GameObject* first = pool->GetEffectEngulf(burst);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_FALSE(MicroPool::CheckQueueAvaliable(pool->QueueEffectEngulf));
    Play(first, 1.0f);
    Step(12);  // 0.2 s: still playing
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_TRUE(pool->QueueEffectEngulf.empty());
    Step(15);  // past 0.4 s
    EXPECT_FALSE(first->IsActiveSelf());
    ASSERT_EQ(pool->QueueEffectEngulf.size(), 1u);
    EXPECT_EQ(pool->QueueEffectEngulf.front().Get(), first);
}

TEST_F(PoolTest, TwoTakesFromAQueueOfOneGiveThePooledObjectThenANewOne) {
    GameObject* first = pool->GetEffectEngulf(burst);
    Play(first, 1.0f);
    Step(30);
    ASSERT_EQ(pool->QueueEffectEngulf.size(), 1u);
    // Neither burst is played between the two takes, so the first empties the queue and the second
    // has to create a new object.
    GameObject* again = pool->GetEffectEngulf(burst);
    GameObject* fresh = pool->GetEffectEngulf(burst);
    EXPECT_EQ(again, first);
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(pool->QueueEffectEngulf.empty());
}

TEST_F(PoolTest, AFinishedBurstComesBackWithItsFirstColourAndHalfScale) {
    GameObject* go = pool->GetEffectEngulf(burst);
    Play(go, 3.0f);
    // At 0.1 s of 0.4 the fade and the growth are both under way. Without this look midway, a
    // burst that did nothing would pass the colour check at the end.
    Step(6);
    // Midway it has faded and grown.
    EXPECT_LT(MaterialOf(go)->GetColor().a, kBurstColor.a);
    EXPECT_GT(go->GetTransform().LocalScale().x, 3.0f);
    Step(24);
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(MaterialOf(go)->GetColor(), kBurstColor);
    // The resting scale is a fixed 0.5, whatever scale the burst was played at; here that was 3.
    EXPECT_EQ(go->GetTransform().LocalScale(), Vec3(0.5f));
    // Played again, it grows to twice the scale it is given, from its first colour.
    Play(go, 1.0f);
    Step(30);
    EXPECT_EQ(MaterialOf(go)->GetColor(), kBurstColor);
}

// One index after another is put on a burst, which shows that the queue depends on the index at
// the finish and not on the getter it came from: 0 goes to attack, 1 to die. Each take also
// empties the queue filled just before, so after index 7 all three must be empty.
TEST_F(PoolTest, BurstsGoBackToTheQueueTheirIndexNames) {
    GameObject* go = pool->GetEffectEngulf(burst);
    go->GetComponent<ShowEffect>()->effectIndex = 0;
    Play(go, 1.0f);
    Step(30);
    EXPECT_EQ(pool->QueueEffectAttack.size(), 1u);
    go = pool->GetEffectAttack(burst);
    go->GetComponent<ShowEffect>()->effectIndex = 1;
    Play(go, 1.0f);
    Step(30);
    EXPECT_EQ(pool->QueueEffectDie.size(), 1u);
    go = pool->GetEffectDie(burst);
    go->GetComponent<ShowEffect>()->effectIndex = 7;  // belongs nowhere
    Play(go, 1.0f);
    Step(30);
    EXPECT_TRUE(pool->QueueEffectAttack.empty());
    EXPECT_TRUE(pool->QueueEffectDie.empty());
    EXPECT_TRUE(pool->QueueEffectEngulf.empty());
}

TEST_F(PoolTest, AQueuedObjectThatWasDestroyedIsNeverHandedOut) {
    GameObject* go = pool->GetEffectEngulf(burst);
    Play(go, 1.0f);
    Step(30);
    engine::Destroy(go);
    Step(1);
    // The destroyed burst had been queued, so the check has to look at whether the object still
    // lives and not just at the queue's length.
    EXPECT_FALSE(MicroPool::CheckQueueAvaliable(pool->QueueEffectEngulf));
    GameObject* fresh = pool->GetEffectEngulf(burst);
    ASSERT_NE(fresh, nullptr);
}

// Bursts switch on and off all the time; the list the renderer draws from must hold
// exactly the bursts that are on, in the order they were switched on.
TEST_F(PoolTest, DrawnRenderersAreTheBurstsThatAreOnInTheOrderTheyCameOn) {
    std::vector<GameObject*> bursts;
    // These come straight from the template and not from the pool, and they start switched off, so
    // none is in the draw list yet.
    for (int i = 0; i < 5; ++i) bursts.push_back(engine::Instantiate(*burst));
    auto drawn = [] {
        std::vector<const engine::MeshRenderer*> out;
        for (const engine::MeshRenderer* r : engine::MeshRenderer::All()) out.push_back(r);
        return out;
    };
    auto renderers = [&](std::initializer_list<int> order) {
        std::vector<const engine::MeshRenderer*> out;
        for (int i : order) out.push_back(bursts[i]->GetComponent<engine::MeshRenderer>());
        return out;
    };
    // The order is deliberately not the order of creation, so a list sorted by age would fail.
    for (int i : {2, 0, 4, 1}) bursts[i]->SetActive(true);
    EXPECT_EQ(drawn(), renderers({2, 0, 4, 1}));
    bursts[0]->SetActive(false);
    bursts[1]->SetActive(false);
    bursts[3]->SetActive(true);
    bursts[0]->SetActive(true);
    // Switching off 0 and 1 leaves 2, 4; then 3 and 0 join at the end. Burst 0 does not get its
    // old place back.
    EXPECT_EQ(drawn(), renderers({2, 4, 3, 0}));
    // Destroying a burst that is on must also take it out of the list, and the others keep their
    // order.
    engine::Destroy(bursts[4]);
    Step(1);
    EXPECT_EQ(drawn(), renderers({2, 3, 0}));
    for (int i : {2, 3, 0}) bursts[i]->SetActive(false);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
}  // namespace petri::testing
