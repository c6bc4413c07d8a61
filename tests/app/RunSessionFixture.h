#pragma once
// A fresh engine as a new process has it, with the run's recorder, the scenes and scripted
// fingers; a player's half minute in the dish played by taps; and a log of the dish at
// every whole simulated second, to compare a run with its replay.
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <filesystem>
#include <functional>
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

namespace petri::testing {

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

class RunSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        rootDir = petri::testing::TestFolder("petri-replay-");
        std::filesystem::remove_all(rootDir);
        UseDataFolder(rootDir);
    }
    void TearDown() override {
        engine.reset();
        engine::AppFolders::Reset();
        DataCenter::ResetToInitialValues();
        std::error_code ec;
        std::filesystem::remove_all(rootDir, ec);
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
        if (onOpen) onOpen(*engine);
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
    /// The data folder of the next Open(): another machine's, for a run shared with it.
    void UseDataFolder(const std::filesystem::path& folder) {
        dataDir = folder;
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
    }
    /// The shown object called `name` as a control of type T (null when there is none).
    template <class T>
    static engine::Handle<T> Control(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? engine::Handle<T>(go->GetComponent<T>()) : engine::Handle<T>();
    }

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

    /// Run on every fresh engine before any scene is built (a device to play on, say).
    std::function<void(engine::StandardEngine&)> onOpen;
    std::unique_ptr<engine::StandardEngine> engine;
    RunSession* session = nullptr;
    SecondsLog* log = nullptr;
    engine::ScriptedInput* input = nullptr;
    std::filesystem::path rootDir;
    std::filesystem::path dataDir;
};

}  // namespace petri::testing
