#pragma once
// The real "Library" scene with the designer panel in it, headless: a private data folder
// of its own with an empty library, a screen of a chosen shape, frames stepped with a fixed
// frame time, and a scripted finger that taps where the player sees each control.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/DesignClock.h"
#include "designer/UnitCreatingPanel.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/EventSystem.h"
#include "library/LibraryItem.h"
#include "library/LibraryManager.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "organism/BodyModels.h"
#include "organism/UnitItem.h"
#include "scenes/DesignerPanelBuilder.h"
#include "scenes/SceneRegistry.h"

namespace petri::testing {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

/// A stored design as the library would hand it to the designer.
inline UnitProperty StoredDesign(const std::string& id) {
    UnitProperty up;
    up.id = id;
    up.name = "stored";
    up.type = UnitType::Cell;
    up.moveType = UnitMoveType::Heat;
    up.smellType = UnitSignal::Gamma;
    up.huntType = UnitSignal::Zeta;
    up.attackType = Interaction::Opsonin;
    up.messageType = Messaging::None;
    up.energyType = Nutrient::Phototroph;
    up.splitType = Reproduction::Meiosis;
    up.size = 0.5f;
    up.initialHealthPoint = 80.0f;
    up.initialEnergy = 60.0f;
    up.healthPoint = 80.0f;
    up.energy = 60.0f;
    up.attackPoint = 30.0f;
    up.poisoningPoint = 20.0f;
    up.poisoningTime = 4.0f;
    up.immunity = 40.0f;
    up.metabolism = 5.0f;
    up.weakness = 2.0f;
    up.maturityAge = 12.0f;
    up.mutationRate = 3.0f;
    up.maxSpeed = 4.0f;
    up.modelIndex = 1;
    up.unitIndex = 1;
    return up;
}

/// A clock that reads `start` and moves one millisecond on for every id (seven readings).
inline void UseSteppingClock(ClockReading start, int repeatsBeforeStep = 1) {
    auto reads = std::make_shared<int>(0);
    DesignClock::Set([start, reads, repeatsBeforeStep]() mutable {
        const int id = (*reads)++ / 7;
        ClockReading r = start;
        r.millisecond += id / repeatsBeforeStep;
        return r;
    });
}

class DesignerTest : public ::testing::Test {
protected:
    /// Screen size in pixels; a phone (9:16) unless a suite says otherwise.
    virtual Vec2 ScreenSize() const { return {1080.0f, 1920.0f}; }

    /// The local data version the library starts from: above 0, so the default designs
    /// are not seeded and the library holds only what a test stores.
    static constexpr int kStartVersion = 100;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(2024);
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        engine::Device::SetScreenSize(static_cast<int>(ScreenSize().x),
                                      static_cast<int>(ScreenSize().y));
        engine::Haptics::ClearRecord();
        // New design ids come from a clock of the test's own, never the wall clock.
        UseSteppingClock({2019, 3, 7, 9, 5, 3, 42});
        dataDir = petri::testing::TestFolder("petri-designer-");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
        engine::Preferences::Reload();
        engine::Preferences::SetInt(DataCenter::versionKey, kStartVersion);
        engine::UiSystem::Install(engine);
        engine::InputSystem::Ensure(engine);
        input = engine::InputSystem::UseScripted();
        RegisterScenes(engine);
        ASSERT_TRUE(engine.LoadSceneNow("Library"));
        ASSERT_NE(LibraryManager::Instance, nullptr);
        Step(2);
        indexPath = LibraryManager::Instance->XmlConfigPath;
        parts.creatingPanel = LibraryManager::Instance->CreatingPanel;
        parts.carousels = LibraryManager::Instance->unitTypeModeStructList;
        ASSERT_TRUE(parts.creatingPanel);
    }

    void TearDown() override {
        DesignClock::Set({});
        engine::Device::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    LibraryManager& lm() { return *LibraryManager::Instance; }
    const UnitTypeModelStruct& CarouselOf(UnitType type) const {
        for (const UnitTypeModelStruct& c : parts.carousels)
            if (c.unitType == type) return c;
        ADD_FAILURE() << "no carousel for " << EnumName(type);
        return parts.carousels.front();
    }
    /// The ids of the library's cards, in grid order.
    std::vector<std::string> CardIds() {
        std::vector<std::string> ids;
        for (const auto& go : lm().currentUnitList)
            if (go && !go->IsBeingDestroyed()) ids.push_back(go->GetComponent<LibraryItem>()->GetUnitID());
        return ids;
    }

    // ---- time ----
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
    /// Runs frames until every scripted event has been read, plus one.
    void Play() { Step(input->PendingFrames() + 1); }

    // ---- the panel ----
    UnitCreatingPanel& panel() {
        return *parts.creatingPanel->GetComponent<UnitCreatingPanel>();
    }
    static Vec2 CentreOf(const engine::Component& c) {
        return static_cast<engine::RectTransform&>(c.GetTransform()).ScreenRect().Center();
    }
    static Vec2 CentreOf(const GameObject& go) {
        return static_cast<engine::RectTransform&>(go.GetTransform()).ScreenRect().Center();
    }
    static std::string Label(const engine::Handle<engine::Button>& b) {
        auto* t = b->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>();
        return t ? t->GetText() : std::string();
    }
    static engine::Color ImageColour(const engine::Handle<engine::Button>& b) {
        return b->GetGameObject().GetComponent<engine::Image>()->GetColor();
    }
    static float BarOf(const engine::Handle<engine::Text>& label, int child) {
        return label->GetTransform().Parent()->GetChild(child)->GetGameObject()
            .GetComponent<engine::Image>()->FillAmount();
    }
    static bool Shown(const engine::Handle<engine::Button>& b) {
        return b && b->GetGameObject().IsActiveInHierarchy();
    }

    /// Taps where the control is drawn and lets the frames run.
    void Tap(Vec2 p) {
        input->Tap(p);
        Play();
    }
    void Tap(const engine::Handle<engine::Button>& b) {
        ASSERT_TRUE(Shown(b)) << "the button is not on screen";
        Reveal(b->GetGameObject());
        Tap(CentreOf(*b));
    }
    void TapTimes(const engine::Handle<engine::Button>& b, int n) {
        for (int i = 0; i < n; ++i) Tap(b);
    }

    /// Drags the list with a finger until `go` is inside the list's view.
    void Reveal(const GameObject& go) {
        auto* scroll = panel().propertyScroll.Get();
        const engine::UiRect view =
            static_cast<engine::RectTransform&>(scroll->GetTransform()).ScreenRect();
        if (!go.GetTransform().Parent()) return;
        // Only rows inside the list scroll.
        bool inList = false;
        for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
            if (t == &scroll->GetTransform()) inList = true;
        if (!inList) return;
        const float x = view.x + 30.0f;  // the rows' left edge: clear of every trigger
        const float middle = view.y + view.height * 0.5f;
        for (int tries = 0; tries < 10; ++tries) {
            const float y = CentreOf(go).y;
            if (y > view.y + 80.0f && y < view.y + view.height - 80.0f) return;
            // Move the row to the middle of the view, holding the finger still before
            // lifting it so the list does not glide on.
            const float dy = std::clamp(middle - y, -view.height * 0.4f, view.height * 0.4f);
            const float from = middle - dy * 0.5f;
            int f = input->Press({x, from});
            for (int i = 1; i <= 10; ++i) f = input->Move({x, from + dy * static_cast<float>(i) / 10.0f}, f);
            input->Release({x, from + dy}, f + 30);
            Play();
            StepSeconds(0.5f);
        }
    }

    /// Taps a control of the library where the player sees it (cards are seen through
    /// the library's render view).
    void TapShown(const GameObject& go) {
        auto shown = engine::EventSystem::ShownRect(static_cast<engine::RectTransform&>(go.GetTransform()));
        ASSERT_TRUE(shown.has_value()) << go.GetName() << " is not shown";
        Tap(shown->Center());
    }

    /// Opens the designer on a new design through the library's add button.
    void OpenNew() {
        TapShown(lm().BTN_Add->GetGameObject());
        StepSeconds(0.3f);
        ASSERT_TRUE(parts.creatingPanel->IsActiveSelf());
    }

    /// Stores `up` as a unit file and index entry (unless `store` is false), lets the
    /// library pick it up, and opens it through its card's detail button.
    void OpenStored(const UnitProperty& up, bool store = true) {
        if (store) {
            UnitDataManager::CreateUnitData(UnitFile(*up.id), up);
            UnitDataManager::RegistUnitInXml(indexPath, "unit_" + *up.id, *up.id);
            lm().LoadUnit();
            Step();
        }
        LibraryItem* item = lm().FindItem(*up.id);
        ASSERT_NE(item, nullptr) << "no card for " << *up.id;
        TapShown(item->BTN_Detail->GetGameObject());
        StepSeconds(0.3f);
        ASSERT_EQ(panel().unitProperty.id, up.id);
    }

    std::string UnitFile(const std::string& id) const {
        return (dataDir / ("unit_" + id + ".json")).string();
    }
    std::vector<std::string> UnitFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("unit_", 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    /// The local data version gained since the library started.
    int Version() const { return engine::Preferences::GetInt(DataCenter::versionKey, 0) - kStartVersion; }
    int HapticCount() const { return static_cast<int>(engine::Haptics::Recorded().size()); }

    engine::StandardEngine engine;
    engine::ScriptedInput* input = nullptr;
    std::filesystem::path dataDir;
    std::string indexPath;
    DesignerSceneParts parts;
};

}  // namespace petri::testing
