/*
 * Gives each test a library of its own and plays it frame by frame. SetUp puts the shared state
 * (log, random seed, DataCenter, device, preferences) back to a known start, then installs the UI
 * and input systems and registers the scenes, but loads nothing. A test that needs another screen
 * shape or shared value therefore sets it between SetUp and Load. Taps are queued on the scripted
 * input and take effect only as frames are stepped; tests then read the outcome from the
 * LibraryManager singleton, DataCenter, the log or the data folder.
 */
#pragma once
// The real "Library" scene, headless: a private data folder of its own, a screen of a
// chosen shape, the scene loaded, frames stepped with a fixed frame time, and taps where
// the player sees each control.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "domain/DataCenter.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "library/LibraryItem.h"
#include "library/LibraryManager.h"
#include "scenes/SceneRegistry.h"

namespace petri::testing {

constexpr float kFrame = 1.0f / 60;

class LibrarySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(99);
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        engine::Device::SetScreenSize(1080, 1920);
        engine::Haptics::ClearRecord();
        dataDir = petri::testing::TestFolder("petri-lib-");
        // Leftovers go before the folder is made, so a file from an earlier run cannot show up as
        // a design.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
        engine::Preferences::Reload();
        engine::UiSystem::Install(engine);
        engine::InputSystem::Ensure(engine);
        input = engine::InputSystem::UseScripted();
        RegisterScenes(engine, options);
    }

    void TearDown() override {
        engine::AppFolders::SetInstallDataFolder("");
        // With an error code the removal reports failure instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    /// Loads "Library" and runs its first frames (the cards start in the second).
    void Load() {
        ASSERT_TRUE(engine.LoadSceneNow("Library"));
        ASSERT_NE(LibraryManager::Instance, nullptr);
        Step(2);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // Half a frame is added before the cast so the count is rounded, not cut: 0.15 s gives 9.5 and
    // so 9 frames, even if the product lands just below 9.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    LibraryManager& lm() { return *LibraryManager::Instance; }

    // Takes the first match in scene order, inactive objects included, so a closed panel can be
    // found; an object already being destroyed is passed over. Null when nothing matches.
    engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* go : engine.CurrentScene().Objects())
            if (go->GetName() == name && !go->IsBeingDestroyed()) return go;
        return nullptr;
    }

    /// Taps the centre of the named object where it is seen; false when it is not shown.
    bool Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        if (!go || !go->IsActiveInHierarchy()) return false;
        auto* rect = dynamic_cast<engine::RectTransform*>(&go->GetTransform());
        if (!rect) return false;
        auto shown = engine::EventSystem::ShownRect(*rect);
        if (!shown) return false;
        // Steps the frames the scripted tap asks for plus one more, so callers can check the
        // result as soon as this returns.
        Step(input->Tap(shown->Center()) + 1);
        return true;
    }

    LibraryItem* Item(const std::string& id) { return lm().FindItem(id); }

    std::vector<std::string> CardIds() {
        std::vector<std::string> ids;
        for (const auto& go : lm().currentUnitList)
            if (go) ids.push_back(go->GetComponent<LibraryItem>()->GetUnitID());
        return ids;
    }

    std::string Path(const std::string& name) const { return (dataDir / name).string(); }

    GameStartOptions options;
    engine::StandardEngine engine;
    engine::ScriptedInput* input = nullptr;
    std::filesystem::path dataDir;
};

}  // namespace petri::testing
