// The run's states in the real scene: start, pause, resume, stop, the end of a run and the
// Start button two seconds later, plus the captions, the music and the language buttons.

#include <cmath>

#include "CaseName.h"
#include "MainSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "simulation/UnitStateInfo.h"

namespace petri::testing {
namespace {

using RunControl = MainSceneTest;

// Needs each tool's parent object to be switched on by its own flag. A null tool makes both this
// helper and ToolsHidden return false, and so does a mix of shown and hidden tools, so neither is
// the negation of the other. An empty tool list passes both.
bool ToolsShown(GameManager& gm) {
    for (const auto& tool : gm.Tools)
        if (!tool || !tool->GetTransform().Parent()->GetGameObject().IsActiveSelf()) return false;
    return true;
}
bool ToolsHidden(GameManager& gm) {
    for (const auto& tool : gm.Tools)
        if (!tool || tool->GetTransform().Parent()->GetGameObject().IsActiveSelf()) return false;
    return true;
}

// Two designs are chosen, so the first two rows are on and the third is off.
TEST_F(RunControl, SceneStartsReadyWithRowsOfTheChosenDesigns) {
    Select({CalmDesign("11"), CalmDesign("12")});
    Load();
    EXPECT_FALSE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gamePause);
    EXPECT_EQ(DataCenter::maxUnitCount, 100);
    EXPECT_TRUE(Shown(gm().BTN_Start));
    EXPECT_FALSE(Shown(gm().BTN_Pause));
    // An empty list would satisfy ToolsHidden, so the count is asserted first.
    ASSERT_EQ(gm().Tools.size(), 5u);
    EXPECT_TRUE(ToolsHidden(gm()));
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(gm().StateList.size(), 4u);
    EXPECT_TRUE(gm().StateList[0]->IsActiveSelf());
    EXPECT_TRUE(gm().StateList[1]->IsActiveSelf());
    EXPECT_FALSE(gm().StateList[2]->IsActiveSelf());
    EXPECT_EQ(gm().selectedUP.size(), 2u);
    EXPECT_EQ(Units().size(), 0u);
}

// The click handler does its work in two parts: the tools appear within the call itself, while the
// units, the counters and gameStart follow one frame later.
TEST_F(RunControl, StartBeginsTheRunOnTheNextFrame) {
    Select({CalmDesign("11")});
    Load();
    gm().Event_Click_Start();
    // The routine waits one frame before the units come.
    EXPECT_FALSE(DataCenter::gameStart);
    EXPECT_TRUE(ToolsShown(gm()));
    Step();
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gameEnd);
    // A single design gets the whole first batch of 50. Two designs share it, 25 each, as the row
    // and report tests expect.
    EXPECT_EQ(DataCenter::population, 50);
    EXPECT_EQ(Units().size(), 50u);
    EXPECT_FALSE(Shown(gm().BTN_Start));
    EXPECT_TRUE(Shown(gm().BTN_Pause));
    EXPECT_TRUE(gm().audio_bgm->IsPlaying());
    EXPECT_TRUE(gm().IsInvoking("GarbageCollect"));
    EXPECT_EQ(engine::Haptics::Recorded().size(), 1u);
}

TEST_F(RunControl, PauseFreezesTimeAndStartResumes) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    StepSeconds(1.0f);
    // Kept as the reference for both halves of the test: the clock must still equal it after two
    // paused seconds and must pass it after the resume.
    const float before = gm().currentTime;
    EXPECT_NEAR(before, 1.0f, 0.05f);

    gm().Event_Click_Pause();
    EXPECT_TRUE(DataCenter::gamePause);
    EXPECT_TRUE(Shown(gm().BTN_Start));
    EXPECT_FALSE(Shown(gm().BTN_Pause));
    EXPECT_TRUE(ToolsHidden(gm()));
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(gm().currentTime, before);

    gm().Event_Click_Start();  // Start resumes a paused run
    EXPECT_FALSE(DataCenter::gamePause);
    EXPECT_TRUE(Shown(gm().BTN_Pause));
    EXPECT_FALSE(Shown(gm().BTN_Start));
    EXPECT_TRUE(ToolsShown(gm()));
    Step(30);
    EXPECT_GT(gm().currentTime, before);
    // One buzz per click: the start inside StartRun, the pause and the resume.
    EXPECT_EQ(engine::Haptics::Recorded().size(), 3u);
}

TEST_F(RunControl, PauseFreezesEveryUnitAndResumeLetsThemMoveAgain) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    StepSeconds(1.0f);  // grown in and swimming
    gm().Event_Click_Pause();
    // Positions are recorded two frames after the click, so movement left over from the moment of
    // pausing does not count as drift.
    Step(2);
    std::vector<Vec3> frozen;
    for (MicroBehaviour* mb : Units()) frozen.push_back(mb->GetTransform().LocalPosition());
    StepSeconds(1.0f);
    // The units are fetched again and paired with the recorded positions by index, so the count
    // must match and Units() must keep its order.
    auto units = Units();
    ASSERT_EQ(units.size(), frozen.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Only the tilt's gravity acts between two frames' freezes: a drift far below what
        // a player could see.
        EXPECT_LT(glm::length(units[i]->GetTransform().LocalPosition() - frozen[i]), 0.05f);
        // Checked as well as the position, because a body could keep its speed while its place
        // hardly changes and then shoot off on resuming.
        EXPECT_LT(
            glm::length(units[i]->GetGameObject().GetComponent<engine::Rigidbody>()->GetVelocity()),
            0.05f);
    }
    gm().Event_Click_Start();
    Step(10);
    int moved = 0;
    units = Units();
    // The 0.1 threshold is twice the drift allowed during the pause, so a unit that only drifted
    // that far is not counted as moving. With 50 units at least 26 must pass it.
    for (std::size_t i = 0; i < units.size(); ++i)
        if (glm::length(units[i]->GetTransform().LocalPosition() - frozen[i]) > 0.1f) ++moved;
    EXPECT_GT(moved, static_cast<int>(units.size()) / 2);
}

// A second Start must not add another batch of units or touch the pause flag. The recorded buzzes
// are one from StartRun and one from this click.
TEST_F(RunControl, StartWhileRunningOnlyBuzzes) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    const int population = DataCenter::population;
    gm().Event_Click_Start();
    Step();
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_FALSE(DataCenter::gamePause);
    EXPECT_EQ(DataCenter::population, population);
    EXPECT_EQ(engine::Haptics::Recorded().size(), 2u);
}

// Stop works over frames: after the first the dish and the population are empty, and by the second
// the empty dish has ended the run. The Start button stays hidden until the restart delay has
// passed.
TEST_F(RunControl, StopEmptiesTheDishTheRunEndsAndStartReturnsTwoSecondsLater) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    Step(20);
    gm().Event_Click_Stop();
    Step();  // the units are gone at the end of the frame
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(gm().ground->GetTransform().ChildCount(), 0u);
    Step();
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_FALSE(Shown(gm().BTN_Start));
    EXPECT_FALSE(DataCenter::gameStart);
    // The two steps bracket the delay: at 1.9 seconds the button must still be hidden, at 2.1 it
    // must show.
    StepSeconds(1.9f);
    EXPECT_FALSE(Shown(gm().BTN_Start));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(gm().BTN_Start));
    EXPECT_TRUE(DataCenter::gameEnd);  // until the next run begins
    StartRun();
    EXPECT_FALSE(DataCenter::gameEnd);
    EXPECT_EQ(DataCenter::population, 50);
}

// The pause flag is checked before any frame is stepped, so Stop itself has to clear it. The run
// then ends along the same path as an unpaused one.
TEST_F(RunControl, StopDuringAPauseLeavesThePauseClearedAndTheRunEnds) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    Step(20);
    gm().Event_Click_Pause();
    gm().Event_Click_Stop();
    EXPECT_FALSE(DataCenter::gamePause);
    Step(2);
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_FALSE(DataCenter::gameStart);
    StepSeconds(2.1f);
    EXPECT_TRUE(Shown(gm().BTN_Start));
}

// The counters belong to DataCenter and not to the scene, so they outlive it. Units and spores
// still alive when the scene goes must be taken off them, or the next run would start with counts
// left over from this one.
TEST_F(RunControl, LeavingTheSceneMidRunTakesEveryUnitAndSporeOffTheCounters) {
    UnitProperty spores = CalmDesign("12");
    spores.splitType = Reproduction::Meiosis;
    Select({CalmDesign("11"), spores});
    Load();
    StartRun();
    StepSeconds(0.5f);
    // This unit and the attack effect below put two spores on the counter, which gives the scene
    // change something to clear.
    gm().CreateUnit(Reproduction::Meiosis, spores, Vec3(0.0f));
    auto units = Units();
    ASSERT_GE(units.size(), 2u);
    gm().CreateAttackEffect(units[0]->GetGameObject().GetComponent<MicroUnit>(),
                            units[1]->GetGameObject().GetComponent<MicroUnit>());
    ASSERT_GT(DataCenter::population, 0);
    ASSERT_EQ(DataCenter::sporeCount, 2);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(DataCenter::population, 0);
    EXPECT_EQ(DataCenter::sporeCount, 0);
    // Thirty frames in the new scene show that nothing from the old run starts or ends a run
    // there.
    Step(30);
    EXPECT_FALSE(DataCenter::gameStart);
    EXPECT_TRUE(Shown(gm().BTN_Start));
}

// The run does begin, with no units. The next frame finds the dish empty and ends it, and Start
// returns after the usual two seconds, here stepped as 2.05.
TEST_F(RunControl, WithNoDesignTheRunEndsAtOnceAndOffersStartAgain) {
    Select({});
    Load();
    gm().Event_Click_Start();
    Step();
    EXPECT_TRUE(DataCenter::gameStart);
    Step();
    EXPECT_TRUE(DataCenter::gameEnd);
    EXPECT_FALSE(DataCenter::gameStart);
    StepSeconds(2.05f);
    EXPECT_TRUE(Shown(gm().BTN_Start));
}

TEST_F(RunControl, PlayResumesOnlyAPausedRun) {
    Select({CalmDesign("11")});
    Load();
    gm().Event_Click_Play();
    EXPECT_FALSE(DataCenter::gamePause);
    StartRun();
    gm().Event_Click_Pause();
    // Play on a paused run must leave the same state as resuming with Start: pause cleared, Pause
    // button shown, tools back.
    gm().Event_Click_Play();
    EXPECT_FALSE(DataCenter::gamePause);
    EXPECT_TRUE(Shown(gm().BTN_Pause));
    EXPECT_TRUE(ToolsShown(gm()));
}

struct TimeCase {
    float seconds;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s shows " << c.text; }

// The cases pin the format: minutes and hours appear only once they are reached, and the seconds
// are rounded after the minutes are split off. So 119.7 is 1 minute and 59.7 seconds, shown as
// "01:60", and 3725 is 3600 + 2 * 60 + 5, shown as "01:02:05".
class RunningTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RunningTime, Formats) {
    EXPECT_EQ(GameManager::FormatRunningTime(GetParam().seconds), GetParam().text);
}

// Test names may hold only letters, digits and underscores, so a text such as "01:15" goes through
// CaseName first.
INSTANTIATE_TEST_SUITE_P(
    Strings, RunningTime,
    ::testing::Values(TimeCase{0.0f, "00"}, TimeCase{7.2f, "07"}, TimeCase{59.4f, "59"},
                      TimeCase{59.6f, "60"}, TimeCase{75.0f, "01:15"}, TimeCase{119.7f, "01:60"},
                      TimeCase{3599.0f, "59:59"}, TimeCase{3725.0f, "01:02:05"},
                      TimeCase{7384.2f, "02:03:04"}),
    [](const auto& info) { return "shows_" + petri::testing::CaseName(info.param.text); });

TEST_F(RunControl, CaptionsShowTheRunningTime) {
    Select({CalmDesign("11")});
    Load();
    StartRun();
    StepSeconds(75.0f);
    // The captions are compared with the formatted clock, and the literal below then fixes that
    // value. Because seconds are rounded, a clock a frame or so away from 75 still reads "01:15".
    const std::string t = GameManager::FormatRunningTime(gm().currentTime);
    EXPECT_EQ(gm().startText->GetText(), gm().startLGText + " " + t);
    EXPECT_EQ(gm().pauseText->GetText(), gm().pauseLGText + " " + t);
    EXPECT_EQ(t, "01:15");
}

TEST_F(RunControl, CaptionsFallBackToPlainWordsWithoutALanguageTable) {
    // Emptied before Load, because the caption words are already in place when Load returns.
    DataCenter::language.clear();
    Load();
    EXPECT_EQ(gm().startLGText, "start");
    EXPECT_EQ(gm().pauseLGText, "pause");
}

// The run starts with the scene, without a click. The calm designs have no births in three
// seconds, so the 50 units stay split as 25 and 25, and the number given to Line becomes the t
// field.
TEST_F(RunControl, TheCommandLineReportHasOneFieldPerDesign) {
    UnitProperty a = CalmDesign("11");
    UnitProperty b = CalmDesign("12");
    b.name = "second";
    Select({a, b});
    StartRunAtOnce();
    Load(100);
    StepSeconds(3.0f);
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_EQ(reporter->Line(3), "t=3 population=50 spores=0 design11=25/0 second=25/0");
    EXPECT_NE(reporter->Summary().find("births=0"), std::string::npos);
}

// The report walks the dish for its organisms every frame without walking the units'
// body models; a unit carried inside another (engulfed) is still found, and its death
// named for it.
TEST_F(RunControl, TheReportFindsAUnitCarriedInsideAnotherAndNamesItsDeath) {
    Select({CalmDesign("11")});
    StartRunAtOnce();
    Load(100);
    StepSeconds(0.5f);
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    const std::vector<MicroBehaviour*> units =
        gm().ground->GetComponentsInChildren<MicroBehaviour>();
    ASSERT_GE(units.size(), 2u);
    MicroBehaviour* carried = units[1];
    carried->GetTransform().SetParent(&units[0]->GetTransform(), true);
    // The report looks over the dish each frame, so it needs one frame to see the unit in its new
    // place before the unit dies.
    Step();
    // The test compares against this count, so engulfed deaths that came earlier do not disturb
    // it.
    const int before = reporter->Stats().Deaths(DeathCause::Engulfed);
    carried->unitProperty.healthPoint = 0.0f;
    // A death counts when the unit is switched off, half a second after it dies.
    StepSeconds(1.0f);
    EXPECT_EQ(reporter->Stats().Deaths(DeathCause::Engulfed), before + 1);
}

// A report line is split by spaces and equals signs, so a name must not bring in its own. Such
// characters, line breaks and null bytes are written as \x and two hex digits, and a long name is
// shortened.
TEST_F(RunControl, DesignNamesCannotForgeCutOrSwampAReportLine) {
    UnitProperty forged = CalmDesign("11");
    forged.name = "x\nt=1 population=999";
    UnitProperty cut = CalmDesign("12");
    // The explicit length keeps the null byte and what follows it; built from the bare literal,
    // the string would end at "ab".
    cut.name = std::string("ab\0cd", 5);
    UnitProperty huge = CalmDesign("13");
    huge.name = std::string(1 << 20, 'm');
    Select({forged, cut, huge});
    StartRunAtOnce();
    Load(100);
    StepSeconds(1.0f);
    auto* reporter = gm().GetGameObject().GetComponent<RunReporter>();
    ASSERT_NE(reporter, nullptr);
    const std::string line = reporter->Line(1);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\0'), std::string::npos);
    // The third name alone has 1,048,576 characters, so this bound holds only if the name is
    // shortened in the line.
    EXPECT_LT(line.size(), 300u);
    EXPECT_TRUE(line.starts_with("t=1 population=")) << line;
    EXPECT_NE(line.find(" x\\x0At\\x3D1\\x20population\\x3D999="), std::string::npos) << line;
    EXPECT_NE(line.find(" ab\\x00cd="), std::string::npos) << line;
    EXPECT_NE(line.find(" mmmm"), std::string::npos);
    EXPECT_NE(line.find("...="), std::string::npos) << "a long name is visibly cut";
    // The record keeps the name whole.
    EXPECT_EQ(gm().selectedUP[2].name->size(), std::size_t{1} << 20);
}

TEST_F(RunControl, MusicFollowsThePopulation) {
    Select({CalmDesign("11")});
    Load(100);
    StartRun();
    // Any seven frames in a row include one divisible by 7, so eight are enough whatever the frame
    // number was at the start.
    Step(8);  // past a frame whose number is divisible by 7
    ASSERT_EQ(DataCenter::population, 50);
    EXPECT_NEAR(gm().audio_bgm->GetVolume(), 0.175f, 1e-5f);
}

TEST_F(RunControl, RowsFollowTheCounters) {
    UnitProperty a = CalmDesign("11");
    UnitProperty b = CalmDesign("12");
    b.name = "second";
    Select({a, b});
    Load(100);
    StartRun();
    Step();
    auto* row = gm().StateList[1]->GetComponent<UnitStateInfo>();
    EXPECT_EQ(row->unit_name->GetText(), "second");
    EXPECT_EQ(row->count_unit->GetText(), "25");
    EXPECT_EQ(row->count_mutation->GetText(), "0");
    // The rows show a design's name, while this text lists designs by id, so the renamed second
    // design still appears here as 12.
    EXPECT_EQ(gm().typeText->GetText(), "11: 25\n12: 25\n");
}

struct LanguageCase {
    void (GameManager::*handler)();
    LanguageType language;
    const char* stored;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << EnumName(c.language); }

// MainSceneTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LanguageButtons : public MainSceneTest, public ::testing::WithParamInterface<LanguageCase> {};

// The handler saves the choice and updates the current language at once, but a caption already on
// screen keeps its text.
TEST_P(LanguageButtons, StoreTheChoiceButLeaveTheTexts) {
    Select({CalmDesign("11")});
    Load();
    const std::string caption = gm().startText->GetText();
    (gm().*GetParam().handler)();
    EXPECT_EQ(engine::Preferences::GetString(LanguageManager::PreferenceKey), GetParam().stored);
    EXPECT_EQ(DataCenter::mLanguage, GetParam().language);
    EXPECT_EQ(gm().startText->GetText(), caption);
}

INSTANTIATE_TEST_SUITE_P(
    All, LanguageButtons,
    ::testing::Values(
        LanguageCase{&GameManager::Event_Click_ChineseSimplified, LanguageType::ChineseSimplified,
                     "ChineseSimplified"},
        LanguageCase{&GameManager::Event_Click_ChineseTraditional, LanguageType::ChineseTraditional,
                     "ChineseTraditional"},
        LanguageCase{&GameManager::Event_Click_English, LanguageType::English, "English"},
        LanguageCase{&GameManager::Event_Click_Japanese, LanguageType::Japanese, "Japanese"},
        LanguageCase{&GameManager::Event_Click_Korean, LanguageType::Korean, "Korean"}),
    [](const auto& info) { return EnumName(info.param.language); });

TEST_F(RunControl, SettingPanelOpensAndClosesWithItsButton) {
    Load();
    GameObject* panel = gm().SettingPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsActiveSelf());
    gm().BTN_Setting->Press();
    EXPECT_TRUE(panel->IsActiveSelf());
    StepSeconds(0.3f);
    EXPECT_NEAR(panel->GetTransform().LocalScale().y, 1.0f, 1e-4f);
    gm().BTN_Setting->Press();
    // Closing takes time: the panel stays active right after the press and is switched off once
    // the closing has run, within 0.3 seconds.
    EXPECT_TRUE(panel->IsActiveSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(panel->IsActiveSelf());
}

// Most tests here call the handlers directly, so they would pass with a button connected to
// nothing. This one goes through Press to check the connection, and its Stop comes during a pause.
TEST_F(RunControl, ButtonsAreWiredToTheirHandlers) {
    Select({CalmDesign("11")});
    Load();
    gm().BTN_Start->Press();
    Step();
    EXPECT_TRUE(DataCenter::gameStart);
    gm().BTN_Pause->Press();
    EXPECT_TRUE(DataCenter::gamePause);
    gm().BTN_Stop->Press();
    Step(2);
    EXPECT_EQ(DataCenter::population, 0);
}

}  // namespace
}  // namespace petri::testing
