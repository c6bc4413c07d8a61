// A run in the dish is its start and the player's inputs: played by taps on the controls,
// written as a run file and replayed in a fresh engine, it comes out the same second by
// second; the same run at x4 is the same run; the saved file (every 10 simulated seconds,
// on leaving, on SIGTERM) replays to the moment it was saved.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "app/RunCommands.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/StandardSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "library/LibraryStart.h"
#include "scenes/RunFile.h"
#include "scenes/RunSession.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SharedStateSetup.h"
#include "simulation/DishControls.h"
#include "simulation/GameManager.h"

namespace petri {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What a second of the run looks like: the counts the table prints and the dish's hash.
struct Second {
    std::uint64_t frame;
    int population;
    int spores;
    std::uint64_t hash;
    bool operator==(const Second&) const = default;
};

// Notes the dish at every whole simulated second, after the session has hashed it.
class SecondsLog : public engine::EngineSystem {
public:
    explicit SecondsLog(const RunSession& session) : session(session) {}
    void LateFrame(float) override {
        if (!session.Recording() && !session.Replaying()) return;
        lastPopulation = DataCenter::population;
        const std::uint64_t f = session.Frame();
        if (f == 0 || f % 60 != 0) return;
        seconds.push_back({f, DataCenter::population, DataCenter::sporeCount,
                           session.Record().stateHash});
    }
    const RunSession& session;
    std::vector<Second> seconds;
    int lastPopulation = 0;  // at the last frame the run was recorded or replayed
};

class RunReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        dataDir = petri::testing::TestFolder("petri-replay-");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
    }
    void TearDown() override {
        engine.reset();
        engine::AppFolders::Reset();
        DataCenter::ResetToInitialValues();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // A fresh start, as a new process has it: the engine's clock at zero, the shared state
    // as the library leaves it, the run's recorder, and scripted fingers.
    void Open() {
        engine.reset();
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        engine::Preferences::Reload();
        engine = std::make_unique<engine::StandardEngine>();
        session = engine->AddSystem(std::make_unique<RunSession>());
        session->SetSavePath(SavePath());
        log = engine->AddSystem(std::make_unique<SecondsLog>(*session));
        engine::UiSystem::Install(*engine);
        input = engine::InputSystem::UseScripted();
        GameStartOptions start;
        start.session = session;
        RegisterScenes(*engine, start);
        SetUpSharedState(*engine);
    }
    // The library's choice: the first four default designs and the environment panel.
    void BeginLive(std::uint64_t seed) {
        Open();
        engine::Random::Seed(seed);
        DataCenter::SelectedUnitProperty.Clear();
        const auto defaults = LibraryStart::LoadDefaultDesigns();
        for (std::size_t i = 0; i < 4 && i < defaults.size(); ++i)
            DataCenter::SelectedUnitProperty.Set(*defaults[i].id, defaults[i]);
        DataCenter::Env_Oxygen_Percent = 0.6f;
        DataCenter::Env_Heat_Percent = 0.5f;
        DataCenter::Env_Light = true;
        ASSERT_TRUE(engine->LoadSceneNow("Main"));
        Step(20);  // the panels slide in
    }
    // A fresh start that replays `text` (a run file) instead.
    void BeginReplay(const std::string& text) {
        std::string error;
        auto run = RunFile::Read(text, error);
        ASSERT_TRUE(run) << error;
        Open();
        engine::Random::Seed(999);  // whatever the new process had: the file says better
        session->Replay(*run, false);
        ASSERT_TRUE(engine->LoadSceneNow("Main"));
    }
    void ReplayToTheEnd() {
        for (int i = 0; i < 200000 && !session->ReplayDone(); ++i) engine->Step(kFrame);
        ASSERT_TRUE(session->ReplayDone());
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    void StepToFrame(std::uint64_t frame) {
        while (session->Frame() < frame) engine->Step(kFrame);
    }
    GameManager& gm() { return *GameManager::Instance; }
    template <class T>
    engine::Vec2 Where(const engine::Handle<T>& control) {
        EXPECT_TRUE(control && control->GetGameObject().IsActiveInHierarchy());
        return static_cast<engine::RectTransform&>(control->GetTransform()).ScreenRect().Center();
    }
    template <class T>
    void TapOn(const engine::Handle<T>& control) {
        input->Tap(Where(control));
        Step(3);
    }
    void PressKey(engine::Key key) {
        input->PressKey(key);
        Step(2);
    }
    engine::Vec2 DishCentre() const {
        return {engine::Device::ScreenWidth() * 0.5f, engine::Device::ScreenHeight() * 0.5f};
    }
    std::string SaveText() {
        std::string error;
        const auto text = RunFile::Write(session->Record(), error);
        EXPECT_TRUE(text) << error;
        return text.value_or("");
    }
    std::string SavePath() const { return (dataDir / RunSession::kSaveName).string(); }

    // A player's half minute: Start, the light held and moved on the dish, heat tapped,
    // the sun off, the dish tilted, x4, a pause and on again, back to x1.
    void PlayHalfAMinute() {
        TapOn(gm().BTN_Start);
        Step(60);
        TapOn(gm().BTN_Light);
        const engine::Vec2 c = DishCentre();
        input->Press(c);
        for (int i = 1; i <= 30; ++i) input->Move(c + engine::Vec2(2.0f * i, -1.5f * i), i);
        input->Release(c + engine::Vec2(60.0f, -45.0f), 31);
        Step(40);
        TapOn(gm().BTN_Heat);
        input->Tap(c + engine::Vec2(-40.0f, 30.0f));
        Step(30);
        TapOn(gm().BTN_Sun);
        engine::Device::SetGyroGravity({0.3f, -0.2f, -0.93f});
        Step(120);
        engine::Device::SetGyroGravity({0.0f, 0.0f, -1.0f});
        PressKey(engine::Key::Digit4);
        Step(60);
        TapOn(gm().BTN_Pause);
        Step(30);
        TapOn(gm().BTN_Start);  // Start stands where Pause was: on again
        PressKey(engine::Key::Digit1);
        StepToFrame(1800);
    }

    std::unique_ptr<engine::StandardEngine> engine;
    RunSession* session = nullptr;
    SecondsLog* log = nullptr;
    engine::ScriptedInput* input = nullptr;
    std::filesystem::path dataDir;
};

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
    std::string error;
    const auto kept = RunFile::ReadFile(SavePath(), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_GE(kept->frames, before);
}

}  // namespace
}  // namespace petri
