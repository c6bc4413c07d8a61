#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace petri::engine;

namespace {

std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }
    std::string tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        Log::SetEcho(false);
    }
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    Engine::Get().RegisterScene("Test", [](Scene&) {
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<Recorder>("p");
        GameObject* child = GameObject::Create("child", &parent->GetTransform());
        child->AddComponent<Recorder>("c");
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    events.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"p.Start", "c.Start", "p.Update", "c.Update"}));
    events.clear();
    Destroy(GameObject::Find("parent"));
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    engine.Step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"p.Update", "c.Update", "c.OnDisable",
                                                "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

}  // namespace
