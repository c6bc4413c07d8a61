// The tools in the real scene: choosing a placeable tool, holding its target on the dish
// with a finger, the sun and oxygen switches with their hints, and the tilt factor.

#include "CaseName.h"
#include "DishPlayer.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace petri::testing {
namespace {

// The five tool buttons, reached by a tap where each is drawn. Texts are the English
// language file's; the light values are the dish's own fixed ones.
class Tools : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        engine::Device::SetSystemLanguage("English");
        SetUpSharedState(engine);
        Select({CalmDesign("11")});
        Load();
        StartRun();
        StepSeconds(0.3f);  // the dish has slid into place
    }
    void TearDown() override {
        engine::Device::SetSystemLanguage("");
        DishPlayer::TearDown();
    }
    static float Alpha(const engine::Handle<engine::Button>& b) {
        return b->GetGameObject().GetComponent<engine::Image>()->GetColor().a;
    }
    engine::Vec2 Centre() const {
        return {engine::Device::ScreenWidth() * 0.5f, engine::Device::ScreenHeight() * 0.5f};
    }
    std::string Hint() { return gm().toolHint->GetText(); }
    float HintAlpha() { return gm().toolHint->GetColor().a; }
};

using ToolButton = engine::Handle<engine::Button> GameManager::*;

TEST_F(Tools, ChoosingHeatAfterLightSwitchesTheSelection) {
    TapOn(gm().BTN_Light);
    TapOn(gm().BTN_Heat);
    StepSeconds(0.3f);
    EXPECT_FALSE(DataCenter::LightOn);
    EXPECT_TRUE(DataCenter::HeatOn);
    EXPECT_NEAR(Alpha(gm().BTN_Light), 0.2f, 1e-4f);
    EXPECT_NEAR(Alpha(gm().BTN_Heat), 1.0f, 1e-4f);
    EXPECT_EQ(Hint(), "Touch for Heat");
    EXPECT_EQ(gm().currentTarget.Get(), &gm().targetHeat->GetGameObject());
}

// Each placeable tool: a first tap chooses it and shows its hint; a second tap, once the
// hint has gone, clears it again without a new hint.
struct PlaceableCase {
    const char* name;
    ToolButton button;
    bool* flag;
    const char* hint;
};
void PrintTo(const PlaceableCase& c, std::ostream* os) { *os << c.name; }

class PlaceableTool : public Tools, public ::testing::WithParamInterface<PlaceableCase> {};

TEST_P(PlaceableTool, ATapChoosesItAndASecondTapClearsItWithoutANewHint) {
    const PlaceableCase& c = GetParam();
    TapOn(gm().*c.button);
    StepSeconds(0.6f);
    EXPECT_TRUE(*c.flag);
    EXPECT_EQ(Hint(), c.hint);
    EXPECT_NEAR(HintAlpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(gm().*c.button), 1.0f, 1e-4f);
    StepSeconds(3.0f);  // the hint has faded out
    ASSERT_NEAR(HintAlpha(), 0.0f, 1e-4f);
    TapOn(gm().*c.button);
    StepSeconds(0.6f);
    EXPECT_FALSE(*c.flag);
    EXPECT_NEAR(Alpha(gm().*c.button), 0.2f, 1e-4f);
    EXPECT_NEAR(HintAlpha(), 0.0f, 1e-4f) << "no new hint";
    EXPECT_FALSE(DataCenter::LightOn || DataCenter::CleanOn || DataCenter::HeatOn);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PlaceableTool,
    ::testing::Values(
        PlaceableCase{"Light", &GameManager::BTN_Light, &DataCenter::LightOn, "Touch for light"},
        PlaceableCase{"Clean", &GameManager::BTN_Clean, &DataCenter::CleanOn, "Touch for Clean"},
        PlaceableCase{"Heat", &GameManager::BTN_Heat, &DataCenter::HeatOn, "Touch for Heat"}),
    ByName());

TEST_F(Tools, AHeldFingerPlacesTheLightAndLiftingItTakesItAway) {
    TapOn(gm().BTN_Light);
    GameObject* target = &gm().targetLight->GetGameObject();
    EXPECT_FALSE(target->IsActiveSelf());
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

TEST_F(Tools, TheSunSwitchDimsAndRestoresTheLight) {
    TapOn(gm().BTN_Sun);
    EXPECT_FALSE(DataCenter::SunOn);
    EXPECT_FLOAT_EQ(gm().light_sun->intensity, 0.1f);
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Hint(), "The sun is setting");
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(gm().BTN_Sun), 0.2f, 1e-4f);
    TapOn(gm().BTN_Sun);
    EXPECT_TRUE(DataCenter::SunOn);
    EXPECT_FLOAT_EQ(gm().light_sun->intensity, 1.0f);
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), engine::Color(0.55f, 0.58f, 0.62f, 1.0f));
    EXPECT_EQ(Hint(), "The sun is rising");
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(gm().BTN_Sun), 1.0f, 1e-4f);
}

TEST_F(Tools, TheOxygenSwitchSaysWhetherTheSupplyIsOnOrOff) {
    TapOn(gm().BTN_Oxygen);
    EXPECT_FALSE(DataCenter::OxygenOn);
    EXPECT_EQ(Hint(), "Oxygen supply off");
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(gm().BTN_Oxygen), 0.2f, 1e-4f);
    TapOn(gm().BTN_Oxygen);
    EXPECT_TRUE(DataCenter::OxygenOn);
    EXPECT_EQ(Hint(), "Oxygen supply on");
    StepSeconds(0.3f);
    EXPECT_NEAR(Alpha(gm().BTN_Oxygen), 1.0f, 1e-4f);
}

TEST_F(Tools, ASecondHintWithinThreeSecondsRestartsItsTime) {
    TapOn(gm().BTN_Oxygen);
    StepSeconds(2.0f);
    TapOn(gm().BTN_Oxygen);
    StepSeconds(2.5f);
    EXPECT_NEAR(HintAlpha(), 1.0f, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(HintAlpha(), 0.0f, 1e-4f);
    EXPECT_EQ(Hint(), "Oxygen supply on");
}

// The settings panel's tilt factor, typed into its field and set with its button.
TEST_F(Tools, TheTiltFactorTakesOnlyNumbers) {
    TapOn(gm().BTN_Setting);
    StepSeconds(0.5f);
    const auto typeAndSet = [this](const std::string& text) {
        TapOn(gm().gravityInput);
        input->Type(std::string(8, '\b') + text);
        Step(2);
        TapOn(gm().btn_setGravity);
    };
    typeAndSet("abc");
    EXPECT_FLOAT_EQ(gm().GravityScale, 1.0f);
    typeAndSet("2");
    EXPECT_FLOAT_EQ(gm().GravityScale, 2.0f);
    Step(3);
    EXPECT_EQ(engine::Physics::GetGravity(), engine::Device::GyroGravity() * 2.0f);
}

}  // namespace
}  // namespace petri::testing
