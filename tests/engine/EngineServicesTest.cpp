// The engine owns its services: each engine starts with fresh ones, a scene starts from
// default lighting, and nothing is created behind the caller's back on first use.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/StandardSystems.h"
#include "engine/ui/UiSystem.h"

using namespace petri::engine;

namespace {

// At 1/60 s a frame is one beat of a 60 Hz display.
constexpr float kFrame = 1.0f / 60;
const Color kDishAmbient{0.9f, 0.1f, 0.1f, 1.0f};

// The fixture holds no engine: each test builds its own, which lets a test destroy one and start
// another in the same process.
class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(7);
    }
};

TEST_F(EngineServicesTest, ALoadedSceneStartsFromDefaultLighting) {
    StandardEngine engine;
    // Read before a scene is loaded, so the later comparison is with what the engine itself starts
    // from and not with numbers repeated here.
    const Color defaults = RenderSettings::AmbientLight();
    engine.RegisterScene("Dish", [](Scene& scene) {
        scene.Lighting().ambientLight = kDishAmbient;
        scene.Lighting().ambientIntensity = 2.0f;
    });
    // This builder leaves the lighting alone, so a value other than the default after it has run
    // can only be left over from the dish.
    engine.RegisterScene("Next", [](Scene&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Dish"));
    EXPECT_EQ(RenderSettings::AmbientLight(), kDishAmbient);
    // The product is not clamped to 1: red comes out as 0.9 * 2.0 = 1.8.
    EXPECT_FLOAT_EQ(RenderSettings::EffectiveAmbient().r, kDishAmbient.r * 2.0f);

    // A load asked for during a frame, as a scene's button would.
    engine.LoadScene("Next");
    engine.Step(kFrame);
    EXPECT_EQ(engine.CurrentScene().GetName(), "Next");
    EXPECT_EQ(RenderSettings::AmbientLight(), defaults) << "the dish's light leaked";
    EXPECT_FLOAT_EQ(RenderSettings::AmbientIntensity(), 1.0f);
}

TEST_F(EngineServicesTest, ANewEngineStartsWithFreshInputAndTweens) {
    // Declared outside the block so that the handle outlives the engine its tween ran in.
    Tween kept;
    {
        StandardEngine first;
        ScriptedInput* input = InputSystem::UseScripted();
        input->Press(Vec2(10, 10), 0, -1);  // the mouse, held
        first.Step(kFrame);
        ASSERT_TRUE(Input::GetMouseButton(0));
        GameObject* go = GameObject::Create("t");
        // No frame runs after this ten-second tween is made, so it can end only because its engine
        // goes.
        kept = Tweens::Scale(go->GetTransform(), 2.0f, 10.0f);
        ASSERT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive()) << "a tween outlived its engine";
    StandardEngine second;
    second.Step(kFrame);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a held button carried into the next engine";
    GameObject* go = GameObject::Create("t");
    Tween fresh = Tweens::Scale(go->GetTransform(), 2.0f, 10.0f);
    // If the second engine numbered its tweens from the start again with nothing to tell them
    // apart, this stale handle could name the fresh tween and kill it.
    kept.Kill();
    EXPECT_TRUE(fresh.IsActive()) << "a Tween of the first engine named one of the second";
    EXPECT_EQ(second.GetTweens().ActiveCount(), 1u);
}

TEST_F(EngineServicesTest, StandardSystemsAreTheOnesEveryAccessorReaches) {
    StandardEngine engine;
    EXPECT_EQ(&PhysicsWorld::Get(), &engine.System<PhysicsWorld>());
    EXPECT_EQ(&AudioSystem::Ensure(engine), &engine.System<AudioSystem>());
    EXPECT_EQ(&InputSystem::Ensure(engine), &engine.System<InputSystem>());
    EXPECT_EQ(UiSystem::Get(), &engine.System<UiSystem>());
    EXPECT_EQ(&TweenManager::Get(), &engine.GetTweens());
    // Using a service adds nothing: the collider joins the world that is already there.
    PhysicsWorld* world = &engine.System<PhysicsWorld>();
    GameObject::Create("ball")->AddComponent<SphereCollider>();
    engine.Step(kFrame);
    EXPECT_EQ(&PhysicsWorld::Get(), world);
}

using EngineServicesDeathTest = EngineServicesTest;

TEST_F(EngineServicesDeathTest, AServiceIsNeverCreatedOnFirstUse) {
    // The threadsafe style starts the test program afresh for the child process instead of
    // carrying on from a fork. The engine is built inside the child, and the expected text is
    // matched against what the child writes to stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine bare;
            GameObject::Create("ball")->AddComponent<SphereCollider>();
        },
        "no physics world");
    EXPECT_DEATH(
        {
            Engine bare;
            AudioSystem::Ensure(bare);
        },
        "never added");
}

}  // namespace
