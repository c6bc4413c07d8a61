#pragma once
// The real "Main" scene, headless: shared state filled as the library fills it, chosen
// designs, the scene loaded, and frames stepped with a fixed frame time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "domain/DataCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "organism/UnitSpore.h"
#include "scenes/RunReporter.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SharedStateSetup.h"
#include "simulation/GameManager.h"
#include "simulation/MicroEnv.h"
#include "simulation/MicroPool.h"

namespace petri::testing {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

/// A calm design: nothing matures, attacks or dies within a short test.
inline UnitProperty CalmDesign(const std::string& id) {
    UnitProperty up;
    up.id = id;
    up.name = "design" + id;
    up.type = UnitType::Bacteria;
    up.moveType = UnitMoveType::None;
    up.smellType = UnitSignal::Beta;
    up.huntType = UnitSignal::Gamma;
    up.attackType = Interaction::None;
    up.messageType = Messaging::None;
    up.energyType = Nutrient::Facultative;
    up.splitType = Reproduction::BinaryFission;
    up.size = 0.4f;
    up.initialHealthPoint = 90.0f;
    up.initialEnergy = 90.0f;
    up.healthPoint = 90.0f;
    up.energy = 90.0f;
    up.attackPoint = 20.0f;
    up.poisoningPoint = 10.0f;
    up.poisoningTime = 2.0f;
    up.metabolism = 2.0f;
    up.weakness = 1.0f;
    up.maturityAge = 20.0f;
    up.mutationRate = 1.0f;
    up.maxSpeed = 3.0f;
    return up;
}

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(4242);
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        engine::Haptics::ClearRecord();
        dataDir = petri::testing::TestFolder("petri-sim-");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
        engine::Preferences::Reload();
        RegisterScenes(engine);
        SetUpSharedState(engine);
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    /// The next "Main" starts its run on its first frame, as a run from the command line.
    void StartRunAtOnce() {
        startOptions.startRunAtOnce = true;
        RegisterScenes(engine, startOptions);
    }

    void Select(const std::vector<UnitProperty>& designs) {
        DataCenter::SelectedUnitProperty.Clear();
        for (const UnitProperty& up : designs) DataCenter::SelectedUnitProperty.Set(*up.id, up);
    }

    /// Loads "Main" built with `cap` as its population cap (handed to the builder as the
    /// command line's --max-units is) and runs its first frame.
    void Load(int cap = 100) {
        startOptions.populationCap = cap;
        RegisterScenes(engine, startOptions);
        ASSERT_TRUE(engine.LoadSceneNow("Main"));
        ASSERT_NE(GameManager::Instance, nullptr);
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    /// Presses Start and runs the frame in which the run begins.
    void StartRun() {
        gm().Event_Click_Start();
        Step();
        ASSERT_TRUE(DataCenter::gameStart);
    }

    GameManager& gm() { return *GameManager::Instance; }
    /// How the scenes are registered for the next load (the cap and start of its run).
    GameStartOptions startOptions;

    std::vector<MicroBehaviour*> Units() {
        return gm().ground->GetComponentsInChildren<MicroBehaviour>();
    }
    std::vector<UnitSpore*> Spores() { return gm().ground->GetComponentsInChildren<UnitSpore>(); }

    static bool Shown(const engine::Handle<engine::Button>& b) {
        return b && b->GetGameObject().IsActiveInHierarchy();
    }

    engine::StandardEngine engine;
    std::filesystem::path dataDir;
    /// What the scenes are registered with; Load and StartRunAtOnce add to it.
    GameStartOptions start;
};

}  // namespace petri::testing
