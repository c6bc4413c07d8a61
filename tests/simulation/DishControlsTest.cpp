// What a player of the dish expects beyond the run controls: run speed by button and keys,
// Space to pause and resume with a paused banner, rows that show their organisms' colour
// under translated headings, translated tool captions, a hint when the language changes,
// and the per-second table as CSV.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DishPlayer.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"
#include "scenes/MainScene.h"
#include "scenes/RunCsv.h"
#include "simulation/DishControls.h"
#include "simulation/UnitStateInfo.h"

namespace petri::testing {
namespace {

// Each test picks its own designs and loads the scene itself, and the run stays stopped until the
// test taps Start.
class DishControlsTest : public DishPlayer {
protected:
    // The designs must be selected before the load, since the scene's rows and columns come from
    // them. Anything else the scene reads while loading, such as the language, is set before this
    // call too.
    void LoadWith(const std::vector<UnitProperty>& designs) {
        Select(designs);
        Load();
        StepSeconds(0.3f);
    }
    DishControls& Controls() { return *DishControls::Instance; }
    // Reads the text on the button's first child, so a button used here must have its label in
    // that place.
    static std::string Caption(const engine::Handle<engine::Button>& b) {
        return b->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }
};

// Counts the physics steps, to show that speed runs more of them rather than longer ones.
class StepCounter : public engine::Component {
public:
    // Checks the length of every step as well as counting it, so a speed-up that stretched the
    // steps would fail even if the running time came out right.
    void FixedUpdate() override {
        ++steps;
        EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    }
    int steps = 0;
};

TEST_F(DishControlsTest, TheSpeedButtonStepsThroughOneTwoFourAndTheKeysSetIt) {
    LoadWith({CalmDesign("11")});
    EXPECT_EQ(Caption(Controls().BTN_Speed), "x1");
    TapOn(Controls().BTN_Speed);
    EXPECT_EQ(Caption(Controls().BTN_Speed), "x2");
    EXPECT_EQ(engine::Time::FramesPerStep(), 2);
    TapOn(Controls().BTN_Speed);
    EXPECT_EQ(Caption(Controls().BTN_Speed), "x4");
    // After x4 the button wraps round to x1.
    TapOn(Controls().BTN_Speed);
    EXPECT_EQ(Caption(Controls().BTN_Speed), "x1");
    // A key sets its speed directly: this goes from x1 to x4 without passing x2.
    PressKey(engine::Key::Digit4);
    EXPECT_EQ(Controls().Speed(), 4);
    PressKey(engine::Key::Digit3);  // not a speed
    EXPECT_EQ(Controls().Speed(), 4);
    PressKey(engine::Key::Digit2);
    EXPECT_EQ(Controls().Speed(), 2);
    PressKey(engine::Key::Digit1);
    EXPECT_EQ(engine::Time::FramesPerStep(), 1);
}

TEST_F(DishControlsTest, FasterRunsTakeFewerFramesForTheSameStepsAndRunningTime) {
    LoadWith({CalmDesign("11")});
    // Sits on an object of the dish scene, so the pointer is good until the next scene is loaded;
    // the counts are read before that.
    auto* counter = gm().GetGameObject().AddComponent<StepCounter>();
    TapOn(gm().BTN_Start);
    PressKey(engine::Key::Digit4);
    // Both starting values are read after the speed key, so frames run at x1 do not enter the
    // difference.
    const float t0 = gm().currentTime;
    const int s0 = counter->steps;
    Step(60);  // one second of frames at x4
    EXPECT_NEAR(gm().currentTime - t0, 4.0f, 0.05f);
    EXPECT_NEAR(counter->steps - s0, 200, 2);  // four seconds of 0.02 s steps
    // Leaving the dish brings time back to normal.
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(engine::Time::FramesPerStep(), 1);
}

TEST_F(DishControlsTest, SpacePausesAndResumesAndAPausedRunSaysSo) {
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Start);
    EXPECT_FALSE(Controls().pausedBanner->IsActiveSelf());
    // The same key does both: it pauses a running dish here and resumes it below.
    PressKey(engine::Key::Space);
    EXPECT_TRUE(DataCenter::gamePause);
    EXPECT_TRUE(Controls().pausedBanner->IsActiveSelf());
    // The banner does not stand between the finger and the dish.
    const engine::Vec2 centre =
        static_cast<engine::RectTransform&>(Controls().pausedBanner->GetTransform()).ScreenRect().Center();
    // The banner is showing at this moment, yet a raycast at its centre finds nothing, so touches
    // there still go to the dish.
    EXPECT_TRUE(engine::EventSystem::Current()->RaycastAll(centre).empty());
    PressKey(engine::Key::Space);
    EXPECT_FALSE(DataCenter::gamePause);
    EXPECT_FALSE(Controls().pausedBanner->IsActiveSelf());
}

TEST_F(DishControlsTest, RowsShowTheirOrganismsColourUnderTranslatedHeadings) {
    // The two designs get different signals, so swapped rows or one shared colour would fail.
    UnitProperty a = CalmDesign("11");
    a.smellType = UnitSignal::Alpha;
    UnitProperty b = CalmDesign("12");
    b.smellType = UnitSignal::Delta;
    LoadWith({a, b});
    auto swatch = [&](int row) {
        return gm().StateList[row]->GetComponent<UnitStateInfo>()->swatch->GetColor();
    };
    EXPECT_EQ(swatch(0), DataCenter::unitSignalColor.at(UnitSignal::Alpha));
    EXPECT_EQ(swatch(1), DataCenter::unitSignalColor.at(UnitSignal::Delta));
    for (const char* key : {"simulation_live", "simulation_mutations"}) {
        // Without this flag a heading that is missing altogether would pass, because the checks in
        // the loop would not run.
        bool found = false;
        for (const auto& label : gm().LanguageText) {
            auto* lg = label->GetGameObject().GetComponent<LGKey>();
            if (!lg || lg->GetLgKey() != key) continue;
            found = true;
            EXPECT_TRUE(label->GetGameObject().IsActiveInHierarchy());
            EXPECT_EQ(label->GetText(), LanguageManager::GetTextByKey(key));
            // The comparison above would also hold if the label and the table were both empty.
            EXPECT_FALSE(label->GetText().empty());
        }
        EXPECT_TRUE(found) << key;
    }
}

TEST_F(DishControlsTest, ToolCaptionsAreInTheScenesLanguage) {
    // The order matters: the language is chosen, its texts are loaded, and then the scene is built
    // with them.
    DataCenter::mLanguage = LanguageType::Japanese;
    LanguageManager::LoadLanguages();
    LoadWith({CalmDesign("11")});
    TapOn(gm().BTN_Start);
    const std::pair<engine::Handle<engine::Button>, const char*> tools[] = {
        {gm().BTN_Light, "simulation_tool_light"}, {gm().BTN_Clean, "simulation_tool_clean"},
        {gm().BTN_Heat, "simulation_tool_heat"},   {gm().BTN_Sun, "simulation_tool_sun"},
        {gm().BTN_Oxygen, "simulation_tool_oxygen"}};
    for (const auto& [button, key] : tools) {
        EXPECT_EQ(Caption(button), LanguageManager::GetTextByKey(key)) << key;
        EXPECT_FALSE(Caption(button).empty()) << key;
    }
}

TEST_F(DishControlsTest, ALanguageButtonShowsAHintInTheNewLanguageAndChangesNoLabel) {
    LoadWith({CalmDesign("11")});
    // Kept from before the switch, to show that the labels of the running scene stay in the old
    // language.
    const std::string stop = Caption(gm().BTN_Stop);
    TapOn(gm().BTN_Setting);
    StepSeconds(0.3f);
    TapOn(gm().BTN_Korean);
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::Korean);
    // The text says that the new language takes effect in the library, which is why no label here
    // changes.
    EXPECT_EQ(gm().toolHint->GetText(), "새 언어는 라이브러리에서 적용됩니다");
    EXPECT_EQ(Caption(gm().BTN_Stop), stop);
    StepSeconds(0.6f);
    // More than half a second later the hint must still be fully opaque, so there is time to read
    // it.
    EXPECT_NEAR(gm().toolHint->GetColor().a, 1.0f, 1e-4f);
}

TEST_F(DishControlsTest, TheCsvTableHasARowForEachReportedSecond) {
    const std::filesystem::path file = dataDir / "run.csv";
    // Set before the scene loads, so the path is in place when the run starts.
    RunCsv::SetPath(file.string());
    UnitProperty a = CalmDesign("11");
    a.name = "calm, one";  // a name that needs quoting
    LoadWith({a, CalmDesign("12")});
    TapOn(gm().BTN_Start);
    // Just past three seconds: the third row has been reported and the fourth has not.
    StepSeconds(3.1f);
    // Ends the table before the file is read back below.
    RunCsv::End();
    RunCsv::SetPath("");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The header and one row for each of the three seconds.
    ASSERT_EQ(lines.size(), 4u);
    // The lines are compared as raw text, so the quotes count. They enclose the whole column
    // title, suffix included, and a name without a comma stays bare.
    EXPECT_EQ(lines[0],
              "t,population,spores,\"calm, one_live\",\"calm, one_mutations\",design12_live,"
              "design12_mutations");
    // After one second: population 50, no spores, then 25 live and 0 mutations for each design; 25
    // + 25 makes up the 50.
    EXPECT_EQ(lines[1], "1,50,0,25,0,25,0");
    EXPECT_EQ(lines[3].substr(0, 2), "3,");
}

TEST_F(DishControlsTest, TheDishIsSeenFromAboveWithWorldMinusXOnTheRightAndPlusYUp) {
    LoadWith({CalmDesign("11")});
    // The simulated tilt leans gravity to world -X for the Right key; units must then
    // roll to the right of the picture.
    const engine::Camera& camera = *engine::Camera::Main();
    // The dish's middle in pixels; the two checks below ask on which side of it a step of one
    // world unit falls.
    const Vec3 centre = camera.WorldToScreenPoint(Vec3(0.0f));
    EXPECT_GT(camera.WorldToScreenPoint(Vec3(-1, 0, 0)).x, centre.x + 1.0f);
    EXPECT_GT(camera.WorldToScreenPoint(Vec3(0, 1, 0)).y, centre.y + 1.0f);
    // One round dish: a point on the floor's rim and one at the lid's rim fall together.
    const float rim = MainSceneValues::wallRadius;
    const float depth = MainSceneValues::wallHalfDepth;
    const Vec3 floorRim = camera.WorldToScreenPoint(Vec3(rim, 0, -depth));
    const Vec3 lidRim = camera.WorldToScreenPoint(Vec3(rim, 0, depth));
    // The two points differ in depth alone. A perspective camera would draw them apart; here they
    // must agree to half a pixel.
    EXPECT_NEAR(floorRim.x, lidRim.x, 0.5f);
    EXPECT_NEAR(floorRim.y, lidRim.y, 0.5f);
    // The whole dish fits the screen's width.
    EXPECT_GT(camera.WorldToScreenPoint(Vec3(rim + 1.0f, 0, 0)).x, 0.0f);
    // World x runs leftwards on the screen, so +x is tested against the left edge and -x against
    // the right one, each with one unit of margin beyond the rim.
    EXPECT_LT(camera.WorldToScreenPoint(Vec3(-rim - 1.0f, 0, 0)).x,
              static_cast<float>(engine::Device::ScreenWidth()));
}

// The names and ids run in parallel: ids[i] belongs to the design called names[i].
struct HeaderCase {
    std::vector<std::string> names;
    std::vector<std::string> ids;
    const char* header;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.header; }
};

class CsvHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(CsvHeader, NamesTheDesignsColumnsUniquelyAndSafely) {
    // The header is built from the two lists alone, so these cases need no scene and no run.
    EXPECT_EQ(RunCsv::Header(GetParam().names, GetParam().ids), GetParam().header);
}

// A name used once stands alone. Names that repeat all get their id, so two designs called twin
// become twin_7 and twin_8, and an empty name is replaced by its id. A quote inside a name is
// doubled and the whole title is quoted.
INSTANTIATE_TEST_SUITE_P(
    Names, CsvHeader,
    ::testing::Values(
        HeaderCase{{}, {}, "t,population,spores"},
        HeaderCase{{"coccus"}, {"1001"}, "t,population,spores,coccus_live,coccus_mutations"},
        HeaderCase{{"twin", "twin"}, {"7", "8"},
                   "t,population,spores,twin_7_live,twin_7_mutations,twin_8_live,twin_8_mutations"},
        HeaderCase{{""}, {"42"}, "t,population,spores,42_live,42_mutations"},
        HeaderCase{{"say \"hi\""}, {"5"},
                   "t,population,spores,\"say \"\"hi\"\"_live\",\"say \"\"hi\"\"_mutations\""}));

}  // namespace
}  // namespace petri::testing
