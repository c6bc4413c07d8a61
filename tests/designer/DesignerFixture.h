#pragma once
// A library screen with the designer panel in it, headless: the shared state filled as the
// library fills it, the panel built by its builder for a chosen screen shape, the model
// carousels filled from the body models, an empty library index in a test folder, and a
// scripted finger.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "LibraryManagerTestStub.h"
#include "designer/DesignClock.h"
#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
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
#include "library/LibraryManager.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "organism/BodyModels.h"
#include "organism/UnitItem.h"
#include "scenes/DesignerPanelBuilder.h"
#include "scenes/SharedStateSetup.h"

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

class DesignerTest : public ::testing::Test {
protected:
    /// Screen size in pixels; a phone (9:16) unless a suite says otherwise.
    virtual Vec2 ScreenSize() const { return {1080.0f, 1920.0f}; }

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(2024);
        DataCenter::ResetToInitialValues();
        engine::Device::Reset();
        engine::Device::SetScreenSize(static_cast<int>(ScreenSize().x),
                                      static_cast<int>(ScreenSize().y));
        engine::Haptics::ClearRecord();
        LibraryCalls().clear();
        DesignClock::Set({});
        dataDir = std::filesystem::temp_directory_path() /
                  ("petri-designer-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::AppFolders::SetPrivateDataFolder(dataDir.string());
        engine::Preferences::Reload();
        engine::UiSystem::Install(engine);
        input = engine::InputSystem::UseScripted();
        SetUpSharedState(engine);
        indexPath = UnitDataManager::IndexPath(dataDir.string());
        XmlService::CreateXML(indexPath);

        engine.RegisterScene("DesignerTest", [this](engine::Scene& scene) { Build(scene); });
        ASSERT_TRUE(engine.LoadSceneNow("DesignerTest"));
        ASSERT_NE(LibraryManager::Instance, nullptr);
        LibraryManager::Instance->InitialLibrary();
        Step();
    }

    void TearDown() override {
        DesignClock::Set({});
        engine::Device::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Build(engine::Scene& scene) {
        engine::Canvas* canvas =
            engine::UiFactory::ScreenCanvas("canvas_library", DataCenter::deviceType == DeviceType::iphone ? 0.0f : 1.0f);
        engine::Transform& root = canvas->GetTransform();
        engine::RectTransform* libraryPanel =
            engine::UiFactory::Rect(root, "LibraryPanel", engine::UiPlace::Fill());
        addButton = engine::UiFactory::Button(*libraryPanel, "BTN_Add", "+",
                                              engine::UiPlace::At(0, 0, 300, 200));
        GameObject* render = GameObject::Create<engine::RectTransform>("canvas_lib_render");
        auto* renderCanvas = render->AddComponent<engine::Canvas>();
        parts = BuildDesignerPanel(scene, root, DataCenter::deviceType);

        GameObject* controllers = GameObject::Create("Controllers");
        auto* library = controllers->AddComponent<LibraryManager>();
        library->canvas_library = canvas;
        library->canvas_lib_render = renderCanvas;
        library->LibraryPanel = &libraryPanel->GetGameObject();
        library->CreatingPanel = parts.creatingPanel;
        library->BTN_Add = addButton;
        library->unitModelPrefabs = BodyModels::Register(engine::Engine::Get());
        library->unitTypeModeStructList = parts.carousels;
        library->XmlConfigPath = indexPath;
        library->UnitDataPath = dataDir.string();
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

    /// Opens the designer on a new design through the library's add button.
    void OpenNew() {
        Tap(CentreOf(*addButton));
        StepSeconds(0.3f);
        ASSERT_TRUE(parts.creatingPanel->IsActiveSelf());
    }

    /// Stores `up` as a unit file and index entry, and opens it as the library's detail
    /// button does.
    void OpenStored(const UnitProperty& up, bool store = true) {
        if (store) {
            UnitDataManager::CreateUnitData(UnitFile(*up.id), up);
            UnitDataManager::RegistUnitInXml(indexPath, "unit_" + *up.id, *up.id);
        }
        LibraryManager& library = *LibraryManager::Instance;
        panel().initialSelf = false;
        library.ShowPanelCreating();
        panel().ShowUnitProperty(up);
        StepSeconds(0.3f);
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
    int Version() const { return engine::Preferences::GetInt(DataCenter::versionKey, 0); }
    int HapticCount() const { return static_cast<int>(engine::Haptics::Recorded().size()); }

    engine::Engine engine;
    engine::ScriptedInput* input = nullptr;
    std::filesystem::path dataDir;
    std::string indexPath;
    DesignerSceneParts parts;
    engine::Handle<engine::Button> addButton;
};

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

}  // namespace petri::testing
