// A run in the dish is its start and the player's inputs: played by taps on the controls,
// written as a run file and replayed in a fresh engine, it comes out the same second by
// second; the same run at x4 is the same run; the saved file (every 10 simulated seconds,
// on leaving, on SIGTERM) replays to the moment it was saved.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "RunSessionFixture.h"

namespace petri {
namespace {

using testing::kFrame;
using testing::Second;
class RunReplayTest : public testing::RunSessionTest {};

TEST_F(RunReplayTest, ARunPlayedByTapsReplaysTheSameSecondBySecond) {
    BeginLive(11);
    PlayHalfAMinute();
    const std::string text = SaveText();
    const std::vector<Second> played = log->seconds;
    ASSERT_GE(played.size(), 29u);
    // Every kind of input the half minute had was kept.
    std::vector<RunInputKind> kinds;
    for (const RunInput& in : session->Record().inputs) kinds.push_back(in.kind);
    for (RunInputKind k : {RunInputKind::Start, RunInputKind::Tool, RunInputKind::Place,
                           RunInputKind::Lift, RunInputKind::Tilt, RunInputKind::Speed,
                           RunInputKind::Pause})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end())
            << RunFile::KindName(k);

    BeginReplay(text);
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    ASSERT_EQ(log->seconds.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(log->seconds[i], played[i]) << i;
}

TEST_F(RunReplayTest, AFileWithAnInputMovedDoesNotVerify) {
    BeginLive(12);
    PlayHalfAMinute();
    std::string error;
    auto run = RunFile::Read(SaveText(), error);
    ASSERT_TRUE(run) << error;
    // The light held somewhere else: a forged file whose end the replay cannot reach.
    bool moved = false;
    for (RunInput& in : run->inputs)
        if (in.kind == RunInputKind::Place) {
            in.values[0] = -in.values[0] - 3.0f;
            moved = true;
        }
    ASSERT_TRUE(moved);
    const auto forged = RunFile::Write(*run, error);
    ASSERT_TRUE(forged) << error;
    BeginReplay(*forged);
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(false));
}

TEST_F(RunReplayTest, TheSameRunAtFourTimesTheSpeedIsTheSameRun) {
    BeginLive(13);
    TapOn(gm().BTN_Start);
    StepToFrame(1200);
    const std::vector<Second> atOne = log->seconds;

    BeginLive(13);
    TapOn(gm().BTN_Start);
    TapOn(DishControls::Instance->BTN_Speed);
    TapOn(DishControls::Instance->BTN_Speed);  // x4
    EXPECT_EQ(DishControls::Instance->Speed(), 4);
    StepToFrame(1200);  // in steps of four frames: it may end a few frames later
    ASSERT_GE(log->seconds.size(), atOne.size());
    for (std::size_t i = 0; i < atOne.size(); ++i) EXPECT_EQ(log->seconds[i], atOne[i]) << i;
}

TEST_F(RunReplayTest, AKilledRunLosesAtMostTenSecondsAndItsSaveReplays) {
    BeginLive(14);
    PlayHalfAMinute();  // frame 1800 reached in steps of one frame
    Step(599);          // a kill now (no clean exit) keeps the save of frame 1800
    ASSERT_TRUE(session->FinishSaves());  // written long since: the disk takes milliseconds
    const std::vector<Second> played = log->seconds;
    const std::string saved = engine::TextFile::ReadAllText(SavePath());
    std::string error;
    const auto run = RunFile::Read(saved, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->frames, 1800u);
    EXPECT_GE(session->Frame() - run->frames, 1u);
    EXPECT_LE(session->Frame() - run->frames, RunSession::kSaveEvery);

    BeginReplay(saved);
    ReplayToTheEnd();
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    ASSERT_EQ(log->seconds.size(), 30u);
    for (std::size_t i = 0; i < log->seconds.size(); ++i) EXPECT_EQ(log->seconds[i], played[i]);
}

TEST_F(RunReplayTest, LeavingByTheLibraryButtonSavesTheRunToThatFrame) {
    BeginLive(15);
    TapOn(gm().BTN_Start);
    Step(700);
    const std::uint64_t leftAt = session->Frame();
    const std::uint64_t hash = session->Record().stateHash;
    TapOn(gm().BTN_Library);
    EXPECT_EQ(GameManager::Instance, nullptr) << "still in the dish";
    std::string error;
    const auto run = RunFile::Read(engine::TextFile::ReadAllText(SavePath()), error);
    ASSERT_TRUE(run) << error;
    // The tap on Library is read two frames after the last one counted above.
    EXPECT_GE(run->frames, leftAt);
    EXPECT_LE(run->frames, leftAt + 3);
    if (run->frames == leftAt) {
        EXPECT_EQ(run->stateHash, hash);
    }
}

TEST_F(RunReplayTest, SigtermEndsTheFrameLoopAndTheRunIsSavedAsOnClosing) {
    BeginLive(16);
    QuitOnTerminate(*engine);
    TapOn(gm().BTN_Start);
    Step(300);
    std::raise(SIGTERM);
    engine->Run(1000, kFrame);  // stops after the frame the signal was seen in
    EXPECT_TRUE(engine->IsQuitRequested());
    const std::uint64_t stoppedAt = session->Frame();
    EXPECT_LT(stoppedAt, 400u);
    engine.reset();  // the process ends: the dish closes
    std::string error;
    const auto run = RunFile::Read(engine::TextFile::ReadAllText(SavePath()), error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->frames, stoppedAt);
}

// The library's strip of the saved run, found where the scene puts it.
engine::Handle<engine::Button> ResumeButton() {
    engine::GameObject* go = engine::GameObject::Find("BTN_Resume");
    return go ? engine::Handle<engine::Button>(go->GetComponent<engine::Button>())
              : engine::Handle<engine::Button>();
}

TEST_F(RunReplayTest, ResumeFromTheLibraryRebuildsTheRunAndHandsItOverPaused) {
    BeginLive(17);
    PlayHalfAMinute();
    Step(200);
    const std::uint64_t leftAt = session->Frame();
    TapOn(gm().BTN_Library);
    ASSERT_EQ(GameManager::Instance, nullptr);
    const int population = log->lastPopulation;
    Step(5);
    // The strip shows the run; the library's selection stays empty.
    const auto resume = ResumeButton();
    ASSERT_TRUE(resume) << "no Resume on the library";
    EXPECT_TRUE(resume->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(DataCenter::SelectedUnitProperty.Empty());
    std::string error;
    const auto saved = RunFile::ReadFile(SavePath(), error);
    ASSERT_TRUE(saved) << error;
    const std::uint64_t savedAt = saved->frames;
    EXPECT_GE(savedAt, leftAt);

    TapOn(resume);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_TRUE(session->CatchingUp());
    Step(1);
    EXPECT_GT(engine::Time::FramesPerStep(), 1) << "a resume catches up faster than real time";
    for (int i = 0; i < 2000 && session->CatchingUp(); ++i) Step(1);
    ASSERT_TRUE(session->ReplayDone());
    EXPECT_EQ(session->Verified(), std::optional<bool>(true));
    EXPECT_EQ(engine::Time::FramesPerStep(), 1);
    EXPECT_EQ(session->Frame(), savedAt);
    EXPECT_EQ(DataCenter::population, population);
    Step(2);
    EXPECT_TRUE(DataCenter::gameStart);
    EXPECT_TRUE(DataCenter::gamePause) << "handed over paused where it was left";
    EXPECT_EQ(session->Frame(), savedAt + 2);
    // Playing on records on: the pause and what follows are the run's next inputs.
    TapOn(gm().BTN_Start);
    Step(60);
    const auto& inputs = session->Record().inputs;
    ASSERT_GT(inputs.size(), saved->inputs.size());
    EXPECT_TRUE(std::equal(saved->inputs.begin(), saved->inputs.end(), inputs.begin()));
    EXPECT_EQ(inputs[saved->inputs.size()].kind, RunInputKind::Pause);
    EXPECT_EQ(inputs[saved->inputs.size()].frame, savedAt + 1);
}

TEST_F(RunReplayTest, CancellingAResumeLeavesTheSavedRunAsItWas) {
    BeginLive(18);
    TapOn(gm().BTN_Start);
    Step(900);
    TapOn(gm().BTN_Library);
    Step(5);
    const std::string before = engine::TextFile::ReadAllText(SavePath());
    TapOn(ResumeButton());
    ASSERT_TRUE(session->CatchingUp());
    engine::GameObject* cancel = engine::GameObject::Find("BTN_CancelResume");
    ASSERT_NE(cancel, nullptr);
    TapOn(engine::Handle<engine::Button>(cancel->GetComponent<engine::Button>()));
    EXPECT_EQ(GameManager::Instance, nullptr) << "back in the library";
    EXPECT_EQ(engine::Time::FramesPerStep(), 1);
    Step(5);
    EXPECT_EQ(engine::TextFile::ReadAllText(SavePath()), before);
    EXPECT_TRUE(ResumeButton()) << "the run can still be resumed";
}

// A resume that does not come out as the dish that was saved says so at the hand-over, on
// the dish, until tapped; one that does says nothing.
TEST_F(RunReplayTest, AResumeThatDiffersFromTheSavedDishIsToldUntilTapped) {
    struct Case {
        const char* name;
        bool hashAltered;
    };
    for (const Case c : {Case{"the saved dish", false}, Case{"a dish unlike the saved one", true}}) {
        SCOPED_TRACE(c.name);
        BeginLive(21);
        TapOn(gm().BTN_Start);
        Step(300);
        TapOn(gm().BTN_Library);
        if (c.hashAltered) {
            // The file as another machine's rebuild would meet it: its dish a different one.
            std::string error;
            auto saved = RunFile::ReadFile(SavePath(), error);
            ASSERT_TRUE(saved) << error;
            saved->stateHash ^= 0x5a5a;
            const auto text = RunFile::Write(*saved, error);
            ASSERT_TRUE(text) << error;
            engine::TextFile::WriteAllBytesAtomic(SavePath(), *text);
            ASSERT_TRUE(engine->LoadSceneNow("Library"));
        }
        Step(5);
        TapOn(ResumeButton());
        for (int i = 0; i < 2000 && !session->ReplayDone(); ++i) Step(1);
        ASSERT_TRUE(session->ReplayDone());
        EXPECT_EQ(session->Verified(), std::optional<bool>(!c.hashAltered));
        Step(2);
        // Only a shown object is found by its name.
        const auto notice = Control<engine::Button>("BTN_ResumeNotice");
        EXPECT_EQ(notice && notice->GetGameObject().IsActiveInHierarchy(), c.hashAltered);
        if (!c.hashAltered) continue;
        ASSERT_TRUE(notice);
        const auto text = Control<engine::Text>("ResumeNoticeText");
        ASSERT_TRUE(text);
        EXPECT_NE(text->GetText().find("rebuilt"), std::string::npos) << text->GetText();
        // A tap on it closes it, and is not a tap on the dish: the run stays paused.
        const std::size_t inputs = session->Record().inputs.size();
        TapOn(notice);
        EXPECT_FALSE(notice->GetGameObject().IsActiveInHierarchy());
        EXPECT_TRUE(DataCenter::gamePause);
        Step(120);
        EXPECT_FALSE(notice->GetGameObject().IsActiveInHierarchy()) << "told once";
        for (std::size_t i = inputs; i < session->Record().inputs.size(); ++i)
            EXPECT_EQ(session->Record().inputs[i].kind, RunInputKind::Tilt);
    }
}

TEST_F(RunReplayTest, RewindToSecondTwentyOfAMinuteIsTheRunAsItWasAtTwenty) {
    BeginLive(19);
    PlayHalfAMinute();
    StepToFrame(3600);
    const std::vector<Second> played = log->seconds;
    ASSERT_GE(played.size(), 60u);
    TapOn(gm().BTN_Pause);
    TapOn(DishControls::Instance->BTN_Graph);
    engine::GameObject* row = engine::GameObject::Find("RewindRow");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->IsActiveInHierarchy()) << "a paused run offers to go back";
    // A tap on the slider's track at second 20.5 of the run's 60.
    auto* slider = engine::GameObject::Find("slider_Rewind");
    ASSERT_NE(slider, nullptr);
    auto& track = static_cast<engine::RectTransform&>(*slider->GetTransform().GetChild(2));
    const engine::UiRect area = track.ScreenRect();
    const float seconds = static_cast<float>(session->Frame() / 60);
    input->Tap(engine::Vec2(area.x + area.width * (20.5f / seconds), area.y + area.height * 0.5f));
    Step(3);
    EXPECT_EQ(engine::GameObject::Find("RewindTime")->GetComponent<engine::Text>()->GetText(),
              "00:20");
    const std::uint64_t before = session->Frame();
    engine::GameObject* rewind = engine::GameObject::Find("BTN_Rewind");
    ASSERT_NE(rewind, nullptr);
    TapOn(engine::Handle<engine::Button>(rewind->GetComponent<engine::Button>()));
    ASSERT_TRUE(session->CatchingUp());
    log->seconds.clear();
    for (int i = 0; i < 2000 && session->CatchingUp(); ++i) Step(1);
    EXPECT_EQ(session->Frame(), 1200u);
    ASSERT_EQ(log->seconds.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(log->seconds[i], played[i]) << i;
    Step(2);
    EXPECT_TRUE(DataCenter::gamePause) << "handed back paused at second 20";
    // The run before the branch is what the data folder holds until the branch saves.
    ASSERT_TRUE(session->FinishSaves());
    std::string error;
    const auto kept = RunFile::ReadFile(SavePath(), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_GE(kept->frames, before);
}

}  // namespace
}  // namespace petri
