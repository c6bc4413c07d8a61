#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace petri::engine;

namespace {

class SceneChurnTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
};

}  // namespace

namespace {

class Ticker : public petri::engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Destroyed objects leave empty slots that are closed only now and then; every survivor
// and every newcomer must still be updated exactly once a frame, and found by name.
TEST_F(SceneChurnTest, EverySurvivorIsUpdatedOncePerFrame) {
    std::vector<Handle<Ticker>> live;
    int made = 0;
    auto make = [&] {
        GameObject* go = GameObject::Create("obj" + std::to_string(made++));
        live.emplace_back(go->AddComponent<Ticker>());
    };
    for (int i = 0; i < 200; ++i) make();
    engine.Step(1.0f / 60);  // every ticker starts and ticks once
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<std::pair<Handle<Ticker>, int>> before;
        for (auto& h : live)
            if (Ticker* t = h.Get()) before.emplace_back(h, t->ticks);
        // Kill a few, add a few, as a living dish does.
        int killed = 0;
        for (auto& [h, ticks] : before)
            if (killed < 7 && (ticks + frame) % 5 == 0 && h.Get()) {
                Destroy(&h->GetGameObject());
                ++killed;
            }
        for (int i = 0; i < 5; ++i) make();
        engine.Step(1.0f / 60);
        for (auto& [h, ticks] : before)
            if (Ticker* t = h.Get()) {
                EXPECT_EQ(t->ticks, ticks + 1);
            }
    }
    std::size_t alive = 0;
    for (auto& h : live) alive += h.Get() != nullptr;
    EXPECT_EQ(engine.CurrentScene().ObjectCount(), alive);
    EXPECT_NE(GameObject::Find("obj" + std::to_string(made - 1)), nullptr);
}

}  // namespace
