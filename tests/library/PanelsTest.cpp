// The environment panel (open and close, slider labels, the values a run starts with) and
// the settings panel (fade, language choice applied on close, the 3D models hidden behind it).

#include "LibrarySceneFixture.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "library/MicroSetting.h"
#include "sandbox/Main.h"
#include "engine/ui/Toggle.h"
#include "localisation/LanguageManager.h"
#include "simulation/GameManager.h"

namespace petri::testing {
namespace {

// Exercises the library's environment, import and settings panels by tapping their buttons,
// letting time pass and reading the result back. Opening and closing are animated, so tests wait
// between a tap and checks of the settled state, while checks made right after a tap cover what
// must change at once. The chosen values are followed onward: sliders and population cap into
// DataCenter and the run's GameManager, the language into Preferences and the title's text and
// font. Several tests leave the library and load it again, which replaces its objects, so the
// helpers look theirs up anew on each call.
class Panels : public LibrarySceneTest {
protected:
    void SetUp() override {
        LibrarySceneTest::SetUp();
        Load();
    }
    engine::GameObject& Env() { return *lm().EnvironmentPanel; }
    engine::GameObject& Settings() { return *lm().microSetting->settingPanel; }
    // The label is found by position, as the slider's fourth child, so adding or reordering
    // children ahead of it makes this read another object or dereference a missing Text.
    static std::string Label(engine::Slider& s) {
        return s.GetTransform().GetChild(3)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }
    engine::Text* Title() { return Find("Title")->GetComponent<engine::Text>(); }
};

TEST_F(Panels, TheEnvironmentButtonOpensThenClosesThePanel) {
    EXPECT_FALSE(Env().IsActiveSelf());
    ASSERT_TRUE(Tap("BTN_Env"));
    EXPECT_TRUE(Env().IsActiveSelf());
    // No time has passed since the tap, so the panel is already active but still growing; 0.15
    // seconds must be enough to bring it to full size.
    EXPECT_LT(Env().GetTransform().LocalScale().y, 1.0f);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(Env().GetTransform().LocalScale().y, 1.0f);
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    EXPECT_FALSE(Env().IsActiveSelf());
    // Closing leaves the panel at 0.4 of its size, not at 1, so the next opening has something to
    // grow from.
    EXPECT_FLOAT_EQ(Env().GetTransform().LocalScale().y, 0.4f);
}

TEST_F(Panels, TheEnvironmentPanelsOwnCloseButtonClosesIt) {
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    ASSERT_TRUE(Tap("BTN_EnvClose"));
    StepSeconds(0.15f);
    EXPECT_FALSE(Env().IsActiveSelf());
    // And it opens again as before.
    ASSERT_TRUE(Tap("BTN_Env"));
    // One tap on BTN_Env has to open the panel here. If closing by BTN_EnvClose left that button
    // believing the panel was still open, this tap would close it instead.
    StepSeconds(0.15f);
    EXPECT_TRUE(Env().IsActiveSelf());
    EXPECT_FLOAT_EQ(Env().GetTransform().LocalScale().y, 1.0f);
}

TEST_F(Panels, TheImportAndEnvironmentPanelsCloseEachOther) {
    // The reference may be kept for the whole test because no scene is loaded in it.
    engine::GameObject& import = *Find("ImportPanel");
    ASSERT_TRUE(Tap("BTN_Import"));
    ASSERT_TRUE(import.IsActiveSelf());
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    EXPECT_TRUE(Env().IsActiveSelf());
    EXPECT_FALSE(import.IsActiveSelf());
    ASSERT_TRUE(Tap("BTN_Import"));
    StepSeconds(0.15f);
    EXPECT_TRUE(import.IsActiveSelf());
    EXPECT_FALSE(Env().IsActiveSelf());
}

TEST_F(Panels, ALongPasteIsDrawnOnlyInsideTheImportField) {
    ASSERT_TRUE(Tap("BTN_Import"));
    ASSERT_TRUE(Tap("Input_Code"));
    // Step gets the count that Type returns plus one, so that the whole text has reached the field
    // before anything is measured.
    Step(input->Type(std::string(10000, 'A')) + 1);
    auto* field = Find("Input_Code")->GetComponent<engine::RectTransform>();
    const engine::UiRect box = field->ScreenRect();
    bool seen = false;
    for (const engine::UiDrawItem* item : engine::UiSystem::Get()->RebuildDrawList().ScreenItems()) {
        // The field's text is recognised by its length, 10000 characters. Other labels are passed
        // over, and a text that was shortened or split would not match either.
        if (item->kind != engine::UiDrawItem::Kind::Text || item->text.size() != 10000) continue;
        seen = true;
        ASSERT_TRUE(item->clipped);
        // The clip may lie anywhere inside the field, not just on its edges; half a pixel is
        // allowed on each side for rounding.
        EXPECT_GE(item->clip.x, box.x - 0.5f);
        EXPECT_GE(item->clip.y, box.y - 0.5f);
        EXPECT_LE(item->clip.x + item->clip.width, box.x + box.width + 0.5f);
        EXPECT_LE(item->clip.y + item->clip.height, box.y + box.height + 0.5f);
    }
    // Without this the test would pass when no drawn text matched, since the loop's checks would
    // not have run.
    EXPECT_TRUE(seen);
}

// Each visit to the library starts the sliders from the scene's values, whatever the
// player chose on the last visit.
TEST_F(Panels, TheSlidersStartEveryVisitFromTheSceneValues) {
    // The values are copied out now because the sliders they come from go away with the scene.
    const float oxygen = lm().slider_Oxygen->Value();
    const float heat = lm().slider_Heat->Value();
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    for (auto* slider : {lm().slider_Oxygen.Get(), lm().slider_Heat.Get()}) {
        // The tap lands 2 units in from the left edge at half height, which drives the slider
        // close to 0. GetTransform gives the base type, and the cast is what reaches ScreenRect.
        const engine::UiRect r = dynamic_cast<engine::RectTransform*>(&slider->GetTransform())->ScreenRect();
        Step(input->Tap({r.x + 2.0f, r.y + r.height * 0.5f}) + 1);
    }
    // This proves the taps moved a slider; had they missed, the comparison after the reload would
    // hold without showing anything.
    ASSERT_NEAR(lm().slider_Heat->Value(), 0.0f, 0.02f);
    ASSERT_TRUE(Tap("BTN_Main"));
    Step(3);
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    EXPECT_FLOAT_EQ(lm().slider_Oxygen->Value(), oxygen);
    EXPECT_FLOAT_EQ(lm().slider_Heat->Value(), heat);
    EXPECT_FALSE(Env().IsActiveSelf());
}

TEST_F(Panels, SliderLabelsShowPercentWithTwoDecimalsAndAPoint) {
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    struct Case {
        float value;
        const char* text;
    };
    // The label must follow SetValue within the same call, as no step is taken before it is read.
    // For example, 0.123 becomes 12.3 percent and is padded to "12.30%".
    for (const Case& c : {Case{1.0f, "100.00%"}, Case{0.123f, "12.30%"}, Case{0.0f, "0.00%"}}) {
        lm().slider_Oxygen->SetValue(c.value);
        lm().slider_Heat->SetValue(c.value);
        EXPECT_EQ(Label(*lm().slider_Oxygen), c.text);
        EXPECT_EQ(Label(*lm().slider_Heat), c.text);
    }
}

TEST_F(Panels, DraggingASliderChangesTheValueARunStartsWith) {
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    auto* rect = dynamic_cast<engine::RectTransform*>(&lm().slider_Heat->GetTransform());
    const engine::UiRect r = rect->ScreenRect();
    // A press at the left end of the track puts the heat at 0.
    Step(input->Tap({r.x + 1.0f, r.y + r.height * 0.5f}) + 1);
    EXPECT_NEAR(lm().slider_Heat->Value(), 0.0f, 0.02f);
    // This is tighter than the check above: a value of 0.004 reads "0.40%" and passes, while 0.015
    // reads "1.50%" and fails although it is within 0.02.
    EXPECT_EQ(Label(*lm().slider_Heat).substr(0, 1), "0");
    // InitializeEnvironment is called directly, so the copy from slider to DataCenter is checked
    // without starting a run.
    lm().InitializeEnvironment();
    EXPECT_NEAR(DataCenter::Env_Heat_Percent, 0.0f, 0.02f);
}

TEST_F(Panels, OnePopulationCapIsChosenAndTheRunGetsIt) {
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    // The toggle is looked up by name on each call, so the lambda still works after the library
    // has been loaded again further down.
    auto isOn = [&](int cap) {
        return Find("PopulationCap_" + std::to_string(cap))->GetComponent<engine::Toggle>()->IsOn();
    };
    EXPECT_TRUE(isOn(150));
    ASSERT_TRUE(Tap("PopulationCap_1000"));
    EXPECT_TRUE(isOn(1000));
    EXPECT_FALSE(isOn(150));
    ASSERT_TRUE(Tap("PopulationCap_1000"));  // tapping the chosen one keeps it
    EXPECT_TRUE(isOn(1000));
    ASSERT_TRUE(Tap("PopulationCap_500"));
    EXPECT_FALSE(isOn(1000));
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    ASSERT_TRUE(Tap("BTN_Main"));
    Step(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    // The cap is held in two places, the run's GameManager and the static in DataCenter, and both
    // must carry the choice.
    EXPECT_EQ(GameManager::Instance->maxUnitCount, 500);
    EXPECT_EQ(DataCenter::maxUnitCount, 500);
    // The choice belongs to that run: a new visit to the library starts from the default.
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    EXPECT_TRUE(isOn(150));
    ASSERT_TRUE(Tap("BTN_Main"));
    Step(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    // DataCenter's cap outlives the scenes and was 500 after the first run, so this run has to
    // write the default back over it.
    EXPECT_EQ(DataCenter::maxUnitCount, 150);
}

TEST_F(Panels, TheCommandLineCapWinsOverThePanel) {
    // The scenes are registered again with a cap of 2000 before the run is started. That number
    // differs from both the tapped 500 and the default 150, so the result shows which source won.
    RegisterScenes(engine, GameStartOptions{false, false, "", 2000});
    ASSERT_TRUE(Tap("BTN_Env"));
    StepSeconds(0.15f);
    ASSERT_TRUE(Tap("PopulationCap_500"));
    ASSERT_TRUE(Tap("BTN_Main"));
    Step(2);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->maxUnitCount, 2000);
}

TEST_F(Panels, JapaneseThenEnglishThenCloseLeavesEnglish) {
    ASSERT_TRUE(Tap("BTN_Setting"));
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("BTN_Japanese"));
    // The preference is stored by the tap on the language itself, before the panel is closed.
    EXPECT_EQ(engine::Preferences::GetString("LanguageType"), "Japanese");
    ASSERT_TRUE(Tap("BTN_English"));
    ASSERT_TRUE(Tap("BTN_Close"));
    EXPECT_EQ(engine::Preferences::GetString("LanguageType"), "English");
    // No time passes between the tap on Close and this check, so the title must be relabelled
    // during the tap and not when the fade ends.
    EXPECT_EQ(Title()->GetText(), LanguageManager::GetTextByKey("library_title"));
    EXPECT_EQ(Title()->Font(), DataCenter::LGFont.at(LanguageType::English));
}

TEST_F(Panels, ClosingInJapaneseRelabelsTheLibraryInTheJapaneseFace) {
    ASSERT_TRUE(Tap("BTN_Setting"));
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("BTN_Japanese"));
    // The texts change only when the panel closes.
    EXPECT_NE(Title()->Font(), DataCenter::LGFont.at(LanguageType::Japanese));
    ASSERT_TRUE(Tap("BTN_Close"));
    EXPECT_EQ(DataCenter::currentLanguage, LanguageType::Japanese);
    EXPECT_EQ(Title()->Font(), DataCenter::LGFont.at(LanguageType::Japanese));
    EXPECT_EQ(Title()->GetText(), LanguageManager::GetTextByKey("library_title"));
    // Comparing with GetTextByKey alone would also pass if the lookup still gave the English text;
    // this rules that out.
    EXPECT_NE(Title()->GetText(), "Library");
}

TEST_F(Panels, OpeningSettingsHidesTheModelsOnceTheFadeEndsAndClosingShowsThemAtOnce) {
    ASSERT_TRUE(Tap("BTN_Setting"));
    EXPECT_TRUE(Settings().IsActiveSelf());
    // The models stay drawn while the panel fades in, because hiding them at the tap would leave a
    // gap behind a panel that is still partly transparent.
    EXPECT_TRUE(lm().canvas_lib_render->IsEnabled());
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(Settings().GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_FALSE(lm().canvas_lib_render->IsEnabled());
    ASSERT_TRUE(Tap("BTN_Close"));
    // The order is reversed on closing: the models return with the tap, so they are already there
    // while the panel fades away, and the panel is deactivated only after the fade.
    EXPECT_TRUE(lm().canvas_lib_render->IsEnabled());
    StepSeconds(0.25f);
    EXPECT_FALSE(Settings().IsActiveSelf());
}

TEST_F(Panels, TheCellDemoButtonOpensTheDemo) {
    ASSERT_TRUE(Tap("BTN_Setting"));
    StepSeconds(0.25f);
    ASSERT_TRUE(Tap("BTN_Sandbox"));
    Step(2);
    // LibraryManager::Instance must be cleared when its scene goes, since code elsewhere could
    // otherwise reach a library that no longer exists.
    EXPECT_EQ(LibraryManager::Instance, nullptr);
    EXPECT_NE(sandbox::Main::s, nullptr);
}

TEST_F(Panels, TheCleanButtonDoesNothing) {
    ASSERT_TRUE(Tap("BTN_Setting"));
    StepSeconds(0.25f);
    const std::string before = engine::Preferences::GetString("LanguageType");
    ASSERT_TRUE(Tap("BTN_Clean"));
    // The wait gives a delayed effect time to show before the panel, the language and the cards
    // are compared.
    StepSeconds(0.25f);
    EXPECT_TRUE(Settings().IsActiveSelf());
    EXPECT_EQ(engine::Preferences::GetString("LanguageType"), before);
    EXPECT_EQ(CardIds().size(), 8u);
}

}  // namespace
}  // namespace petri::testing
