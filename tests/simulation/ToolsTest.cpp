// The tools in the real scene: choosing a placeable tool, holding its target on the dish
// with a finger, the sun and oxygen switches with their hints, and the tilt factor.

#include "MainSceneFixture.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

// Calls the game's click handlers directly and moves a scripted finger over the loaded main scene,
// then checks what changed. Results show up in three places: the shared flags in DataCenter, the
// scene objects reached through gm(), and engine globals such as ambient light and gravity. The
// scripted input and the chosen design are in place before the scene loads, and each test begins
// with a run already started. Flags and hint text are checked straight after a click, while fades,
// finger input and gravity are checked only after stepping the simulation.
class Tools : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        engine::InputSystem::Ensure(engine);
        input = engine::InputSystem::UseScripted();
        Select({CalmDesign("11")});
        Load();
        StartRun();
        StepSeconds(0.3f);  // the dish has slid into place
    }
    // Reads the alpha of the Image on the button's own object. The tests expect 1 for a chosen
    // tool and 0.2 for one that is not chosen.
    static float Alpha(const engine::Handle<engine::Button>& b) {
        return b->GetGameObject().GetComponent<engine::Image>()->GetColor().a;
    }
    // The hint shows the language table's text, or the built-in words without one.
    static std::string Hint(const std::string& key, const char* fallback) {
        const std::string text = LanguageManager::GetTextByKey(key);
        return text.empty() ? std::string(fallback) : text;
    }
    engine::Vec2 Centre() const {
        return {engine::Device::ScreenWidth() * 0.5f, engine::Device::ScreenHeight() * 0.5f};
    }
    engine::ScriptedInput* input = nullptr;
};

// Both clicks come with no frame between them, so the second must undo the first by itself: clear
// the light flag, fade its button and point currentTarget at the heat target.
TEST_F(Tools, ChoosingHeatAfterLightSwitchesTheSelection) {
    gm().Event_Click_ToolLight();
    gm().Event_Click_ToolHeat();
    StepSeconds(0.3f);
    EXPECT_FALSE(DataCenter::LightOn);
    EXPECT_TRUE(DataCenter::HeatOn);
    EXPECT_NEAR(Alpha(gm().BTN_Light), 0.2f, 1e-4f);
    EXPECT_NEAR(Alpha(gm().BTN_Heat), 1.0f, 1e-4f);
    EXPECT_EQ(gm().currentTarget.Get(), &gm().targetHeat->GetGameObject());
}

TEST_F(Tools, ChoosingLightTwiceClearsItWithoutANewHint) {
    gm().Event_Click_ToolLight();
    EXPECT_EQ(gm().toolHint->GetText(), Hint(gm().lgkey_light, "Touch for light"));
    // The marker makes a rewritten hint visible. Without it, a second click that showed the same
    // words again would pass unnoticed.
    gm().toolHint->SetText("marker");
    gm().Event_Click_ToolLight();
    StepSeconds(0.3f);
    EXPECT_FALSE(DataCenter::LightOn);
    EXPECT_NEAR(Alpha(gm().BTN_Light), 0.2f, 1e-4f);
    EXPECT_EQ(gm().toolHint->GetText(), "marker");
}

TEST_F(Tools, AHeldFingerPlacesTheLightAndLiftingItTakesItAway) {
    gm().Event_Click_ToolLight();
    GameObject* target = &gm().targetLight->GetGameObject();
    EXPECT_FALSE(target->IsActiveSelf());
    // A press, move or release is followed by two steps before anything is checked, so the scene
    // has run frames with the new finger state.
    input->Press(Centre());
    Step(2);
    EXPECT_TRUE(target->IsActiveSelf());
    EXPECT_TRUE(DataCenter::getLight);
    const Vec3 p = target->GetTransform().LocalPosition();
    EXPECT_LT(std::hypot(p.x, p.y), 0.5f);
    EXPECT_EQ(p.z, 0.0f);
    // Sliding off the dish leaves the light at the last point over it.
    input->Move({Centre().x, 5.0f});
    Step(2);
    // Exact equality is meant: off the dish the position must not be written again, not even with
    // a clamped point nearby. Only y changed in the move, from half the screen height to 5.
    EXPECT_EQ(target->GetTransform().LocalPosition(), p);
    EXPECT_TRUE(DataCenter::getLight);
    input->Release({Centre().x, 5.0f});
    Step(2);
    EXPECT_FALSE(DataCenter::getLight);
    EXPECT_FALSE(DataCenter::getHeat);
    EXPECT_FALSE(target->IsActiveSelf());
}

TEST_F(Tools, ATouchWithNoToolChosenDoesNothing) {
    input->Press(Centre());
    Step(2);
    EXPECT_FALSE(DataCenter::getLight);
    for (const auto& t : {gm().targetLight, gm().targetHeat, gm().targetClean})
        EXPECT_FALSE(t->GetGameObject().IsActiveSelf());
}

// No step separates a click from its checks, so the handler itself must apply intensity and
// ambient colour. The second click has to bring back the colour kept in gm().AmbientLight, not a
// fixed one.
TEST_F(Tools, TheSunSwitchDimsAndRestoresTheLight) {
    gm().Event_Click_ToolSun();
    EXPECT_FALSE(DataCenter::SunOn);
    EXPECT_FLOAT_EQ(gm().light_sun->intensity, 0.1f);
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(gm().toolHint->GetText(), Hint(gm().lgkey_sun_off, "The sun is setting"));
    gm().Event_Click_ToolSun();
    EXPECT_TRUE(DataCenter::SunOn);
    EXPECT_FLOAT_EQ(gm().light_sun->intensity, 1.0f);
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), gm().AmbientLight);
    gm().Event_Click_ToolOxygen();
    EXPECT_FALSE(DataCenter::OxygenOn);
    EXPECT_EQ(gm().toolHint->GetText(), Hint(gm().lgkey_oxygen_off, "lost oxygen"));
}

// The second click comes at 2.0 s and the first check at 4.5 s. A timer still counting from the
// first click would have ended at 3.0 s, but only 2.5 s have passed since the second, so the hint
// is opaque. At 5.5 s it is 3.5 s old and has faded. Fading touches only the alpha, so the text
// can still be read.
TEST_F(Tools, ASecondHintWithinThreeSecondsRestartsItsTime) {
    gm().Event_Click_ToolOxygen();
    StepSeconds(2.0f);
    gm().Event_Click_ToolOxygen();
    StepSeconds(2.5f);
    EXPECT_NEAR(gm().toolHint->GetColor().a, 1.0f, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(gm().toolHint->GetColor().a, 0.0f, 1e-4f);
    EXPECT_EQ(gm().toolHint->GetText(), Hint(gm().lgkey_oxygen_on, "get oxygen"));
}

TEST_F(Tools, TheTiltFactorTakesOnlyNumbers) {
    gm().gravityInput->SetText("abc");
    gm().Event_Click_SetGravity();
    EXPECT_FLOAT_EQ(gm().GravityScale, 1.0f);
    gm().gravityInput->SetText("2");
    gm().Event_Click_SetGravity();
    EXPECT_FLOAT_EQ(gm().GravityScale, 2.0f);
    // The click only stores the factor. Physics gravity is compared after some frames, as the
    // device's gyro vector times 2.
    Step(3);
    EXPECT_EQ(engine::Physics::GetGravity(), engine::Device::GyroGravity() * 2.0f);
}

}  // namespace
}  // namespace petri::testing
