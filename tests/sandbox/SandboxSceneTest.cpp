// The demo scene as a player meets it: cells of several kinds in a walled dish, the
// statistics filled, the view turned by a swipe, and the back button leaving for the
// library (or the dish where there is no library), with the frame rate given back.

#include <cmath>
#include <set>

#include "engine/services/StandardSystems.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sandbox/Cam.h"
#include "sandbox/Cell.h"
#include "sandbox/Main.h"
#include "domain/DataCenter.h"
#include "localisation/LanguageManager.h"
#include "scenes/SandboxScene.h"
#include <gtest/gtest.h>

namespace petri::sandbox::testing {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Frame counts below turn into game time through this: Step(60) is one second, Step(30) half a
// second.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a fresh engine for each test but leaves loading the scene to the test, so a test can
// first change the screen size, the language or the set of registered scenes. Main::s, Cells() and
// Yaw() may only be used after Load().
class SandboxScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // A fixed seed makes the run repeat, which the checks on population, kinds and spread of
        // speeds depend on.
        engine::Random::Seed(2024);
        engine::Device::Reset();
        engine::Device::SetScreenSize(540, 960);
        // The tests of the back button expect exactly this 30 again once the scene has been left.
        engine::Time::SetTargetFrameRate(30);  // what the game ran at before the visit
        // Only the demo is built; light stand-ins mark where the back button leads.
        engine.RegisterScene("Sandbox", [](engine::Scene& scene) { BuildSandboxScene(scene); });
        engine.RegisterScene("Main", [](engine::Scene&) { GameObject::Create("DishStandIn"); });
        engine::InputSystem::Ensure(engine);
        input = engine::InputSystem::UseScripted();
    }
    void TearDown() override {
        // The frame rate and the device are static state that outlives the fixture, so both are
        // put back for the next test.
        engine::Time::SetTargetFrameRate(0);
        engine::Device::Reset();
    }

    // Loads the scene and runs one frame, so the checks that follow see cells that have already
    // lived 1/60 s. It may be called again within a test to build the scene anew.
    void Load() {
        ASSERT_TRUE(engine.LoadSceneNow("Sandbox"));
        Step();
        ASSERT_NE(Main::s, nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // Searches below the ground object at the moment of the call. Dead cells still in the scene
    // are included, so callers that want living ones test `dead` themselves.
    std::vector<Cell*> Cells() const {
        return Main::s->ground->GetComponentsInChildren<Cell>();
    }
    // Gives -1 in both coordinates when no object has that name. The cast is unchecked: only names
    // of objects laid out with a RectTransform may be passed.
    static Vec2 CentreOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        if (!go) return Vec2(-1.0f);
        return static_cast<engine::RectTransform&>(go->GetTransform()).ScreenRect().Center();
    }
    // Turns the forward axis by the pivot's rotation and measures its angle in the x-z plane: 0
    // degrees along +z, 90 along +x. The result wraps at 180, so the difference of two readings is
    // the turn made only if the wrap does not lie between them.
    static float Yaw() {
        GameObject* pivot = GameObject::Find("CameraPivot");
        const Vec3 f = pivot->GetTransform().LocalRotation() * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::StandardEngine engine;
    engine::ScriptedInput* input = nullptr;
};

TEST_F(SandboxScene, ADishOfSeveralKindsWithACarnivoreInsideWalls) {
    Load();
    std::set<const engine::Template*> kinds;
    bool carnivore = false;
    for (Cell* c : Cells()) {
        // Kinds are told apart by the address of their template, so many cells of one kind count
        // once.
        kinds.insert(c->model);
        carnivore = carnivore || c->carnivorous;
        const Vec3 p = c->GetTransform().LocalPosition();
        EXPECT_LE(std::fabs(p.x), 4.0f);
        EXPECT_LE(std::fabs(p.y), 4.0f);
        EXPECT_LE(std::fabs(p.z), 4.0f);
        EXPECT_GE(c->age, 0.0f);
        EXPECT_LE(c->age, c->life);
        EXPECT_FLOAT_EQ(c->hunger, c->rig->GetMass());
    }
    EXPECT_GE(kinds.size(), 4u);
    EXPECT_TRUE(carnivore);
    EXPECT_NE(GameObject::Find("Wall"), nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), Main::kTargetFrameRate);
}

TEST_F(SandboxScene, TheDishHoldsACrowdedPopulationForTwoMinutes) {
    Load();
    int peak = 0;
    // 120 rounds of 60 frames make 7200 steps; positions are sampled at the end of each second.
    for (int second = 0; second < 120; ++second) {
        Step(60);
        int living = 0;
        for (Cell* c : Cells()) {
            if (c->dead) continue;
            ++living;
            const Vec3 p = c->GetTransform().LocalPosition();
            // The dish is round in x and z, so the distance from its axis is checked here and the
            // height separately. ASSERT ends the test at the first escape, which keeps one runaway
            // cell from filling the log.
            ASSERT_LT(std::hypot(p.x, p.z), 7.0f) << "a cell left the dish at second " << second;
            ASSERT_LT(std::fabs(p.y), 5.5f) << "a cell left the dish at second " << second;
        }
        peak = std::max(peak, living);
    }
    EXPECT_GT(peak, 150);  // the run got crowded, where cells press hardest on the walls
}

TEST_F(SandboxScene, CellsSwimOutOfStepAndTheViewGoesThroughTheLens) {
    Load();
    std::set<float> speeds;
    for (Cell* c : Cells()) {
        auto* animator = c->GetGameObject().GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->CurrentState(), "Swim");
        EXPECT_GE(animator->speed, 0.2f);
        EXPECT_LE(animator->speed, 0.4f);
        // The added kFrame leaves room for the frame that Load() has already played.
        EXPECT_LE(animator->NormalizedTime(), 0.4f + kFrame);
        speeds.insert(animator->speed);
    }
    // Distinct speeds must outnumber half the cells: a few equal draws pass, one speed shared by
    // all does not.
    EXPECT_GT(speeds.size(), Cells().size() / 2);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->postEffect, nullptr);
    EXPECT_EQ(camera->postEffect->GetShader(), engine::Material::Shader::FishEye);
}

// The flagellates' whips beat in the renderer from each cell's own swimming clock: what
// the main camera's draw list is given for them.
class SandboxBeat : public SandboxScene {
protected:
    /// The beating parts of `cell` as the main camera would draw them now.
    std::vector<engine::DrawItem> BeatingParts(const Cell& cell) {
        // The aspect matches the 540x960 screen from SetUp. The list is a shared member and is
        // filled again on each call, hence the items are handed back as copies.
        list.Collect(*engine::Camera::Main(), 9.0f / 16.0f);
        std::vector<engine::DrawItem> out;
        // Both lists are searched, so the answer does not depend on whether a part is drawn opaque
        // or blended.
        for (const auto* items : {&list.Opaque(), &list.Blended()})
            for (const engine::DrawItem& d : *items)
                if (d.beat != 0.0f && d.renderer->GetTransform().IsChildOf(cell.GetTransform()))
                    out.push_back(d);
        return out;
    }
    /// The drawn phase of `cell`'s flagellum, or -1 when none is drawn beating.
    float PhaseOf(const Cell& cell) {
        // Anything but exactly one beating part gives -1, which cannot be mistaken for a phase
        // since those lie in 0..1.
        const auto parts = BeatingParts(cell);
        return parts.size() == 1 ? parts.front().phase : -1.0f;
    }
    /// Whether the cell was built with a flagellum.
    static bool HasFlagellum(const Cell& cell) {
        // Looks at the cell's own children and not at the draw list, so the answer holds even when
        // the whip is out of view.
        for (const engine::Transform* part : cell.GetTransform().Children())
            if (part->GetGameObject().GetName() == "Flagellum") return true;
        return false;
    }
    /// The living flagellates, each with the clock it swims by.
    std::vector<std::pair<Cell*, engine::Animator*>> Flagellates() {
        // The result is a snapshot: a cell in it may die in later steps, so a test that steps on
        // has to look at `dead` again.
        std::vector<std::pair<Cell*, engine::Animator*>> out;
        for (Cell* c : Cells())
            if (!c->dead && HasFlagellum(*c))
                out.emplace_back(c, c->GetGameObject().GetComponent<engine::Animator>());
        return out;
    }
    /// Turns from `before` to `after`, forward, in 0..1.
    static float Advance(float before, float after) {
        // From 0.9 to 0.1 the difference is -0.8, which becomes 0.2 of a turn. Whole turns are
        // lost, so the two readings must lie less than one turn apart.
        const float d = after - before;
        return d < 0.0f ? d + 1.0f : d;
    }
    engine::DrawList list;
};

TEST_F(SandboxBeat, EachFlagellumBeatsAtItsOwnCellsSpeedAndOnlyItDoes) {
    Load();
    Step(30);  // past the cells' first growth
    const auto cells = Flagellates();
    ASSERT_GE(cells.size(), 8u);
    constexpr int kFrames = 12;
    std::set<float> rates;
    std::size_t drawn = 0;
    for (const auto& [cell, animator] : cells) {
        ASSERT_NE(animator, nullptr);
        const float before = PhaseOf(*cell);
        if (before < 0.0f) continue;  // out of view, or so small it is drawn as one blob
        ++drawn;
        const float speed = animator->speed;
        const float loop = animator->FindState("Swim")->length;
        // One cell at a time: a frame for each, so each is read after the same steps.
        Step(kFrames);
        if (cell->dead) continue;  // a dead cell's whip stands still (the next test)
        const float after = PhaseOf(*cell);
        // Twelve frames are 0.2 s. At speed 0.3 and a loop of one second, for example, the whip
        // must have moved 0.3 * 0.2 / 1 = 0.06 of a turn.
        EXPECT_NEAR(Advance(before, after), speed * kFrames * kFrame / loop, 1e-4f)
            << cell->GetGameObject().GetName();
        rates.insert(speed);
    }
    EXPECT_GE(drawn, cells.size() / 2) << "few flagella drawn beating";
    // `drawn` also counts cells that died during their twelve frames and added no rate, so half of
    // it is asked for and not all.
    EXPECT_GT(rates.size(), drawn / 2) << "the flagellates beat in step";
    // The other kinds have no beating part; their surfaces ripple as before.
    for (Cell* c : Cells())
        if (!HasFlagellum(*c)) EXPECT_TRUE(BeatingParts(*c).empty()) << c->GetGameObject().GetName();
}

TEST_F(SandboxBeat, AFlagellumStandsStillWhileTimeIsStoppedAndOnceItsCellIsDead) {
    Load();
    Step(30);
    auto cells = Flagellates();
    ASSERT_GE(cells.size(), 2u);
    std::vector<float> phases;
    for (const auto& [cell, animator] : cells) phases.push_back(PhaseOf(*cell));
    // The engine goes on stepping and drawing at scale zero; only game time stands still, and the
    // phases have to stand with it.
    engine::Time::SetTimeScale(0.0f);
    Step(20);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_FLOAT_EQ(PhaseOf(*cells[i].first), phases[i]) << "beat on while time stood still";
    // Needed for the rest of the test too: the dying cell below would prove nothing if time were
    // still stopped.
    engine::Time::SetTimeScale(1.0f);
    Step(6);
    EXPECT_GT(Advance(phases[0], PhaseOf(*cells[0].first)), 0.0f) << "did not beat on afterwards";

    Cell& dying = *cells[1].first;
    dying.Die();
    // One frame passes after the death before the reference phase is read, so both readings come
    // from a cell that is already dead.
    Step();
    const float still = PhaseOf(dying);
    Step(10);
    EXPECT_FLOAT_EQ(PhaseOf(dying), still) << "a dead cell's flagellum beats on";
}

TEST_F(SandboxBeat, TheWhipIsTintedFlashedAndFadedWithItsBody) {
    Load();
    Step(90);  // the newborn white has turned into the kind's colour
    Cell& cell = *Flagellates().front().first;
    const std::vector<engine::Material*> materials = cell.PartMaterials();
    // The list is ordered, body first and whip second; the indices 0 and 1 below rely on it.
    ASSERT_EQ(materials.size(), 2u) << "a body and a whip, each with its own material";
    ASSERT_EQ(materials.front(), cell.BodyMaterial());
    // Compares each channel, alpha included, within 0.001, so small rounding in a blended colour
    // does not count as a difference.
    const auto same = [](const engine::Color& a, const engine::Color& b) {
        return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f &&
               std::fabs(a.b - b.b) < 1e-3f && std::fabs(a.a - b.a) < 1e-3f;
    };
    EXPECT_TRUE(same(materials[1]->GetColor(), cell.tintColor));
    EXPECT_TRUE(same(materials[0]->GetColor(), materials[1]->GetColor()));
    cell.TintTo(Main::s->virusColor);
    // About 1.17 s, time for the new tint to arrive before it is compared.
    Step(70);
    EXPECT_TRUE(same(materials[1]->GetColor(), Main::s->virusColor));
    cell.Die();
    // After half a second only some loss of alpha is asked for, but body and whip must have lost
    // the same amount.
    Step(30);
    EXPECT_LT(materials[1]->GetColor().a, 1.0f) << "the whip did not fade with its body";
    EXPECT_TRUE(same(materials[0]->GetColor(), materials[1]->GetColor()));
}

// The glass stays whole on screen whatever the screen's shape, however the view is turned.
struct ScreenCase {
    // Also becomes the ending of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
// Adding the parameter interface to the existing fixture lets TEST_P use its SetUp and helpers
// unchanged.
class SandboxScreens : public SandboxScene, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SandboxScreens, TheWholeGlassIsOnScreen) {
    // Replaces the size given in SetUp and has to come before Load(), so that the scene is built
    // for this shape.
    engine::Device::SetScreenSize(GetParam().width, GetParam().height);
    Load();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The two glass rims, at the floor and the lid, all the way round.
    std::vector<GameObject*> rims;
    for (GameObject* go : engine.CurrentScene().Objects())
        if (go->GetName() == "DishRim") rims.push_back(go);
    ASSERT_EQ(rims.size(), 2u);
    constexpr float kRimReach = 6.3f + 0.15f + 0.15f;  // the ring's radius and its tube's
    for (GameObject* rim : rims)
        for (int i = 0; i < 36; ++i) {
            const float a = glm::radians(10.0f * static_cast<float>(i));
            // Steps round the rim's outermost edge, 6.6 from its centre, every 10 degrees: 0
            // degrees lies towards +z, and 90 degrees gives an offset of (6.6, 0, 0).
            const Vec3 p = rim->GetTransform().Position() +
                           Vec3(std::sin(a) * kRimReach, 0.0f, std::cos(a) * kRimReach);
            const Vec3 s = camera->WorldToScreenPoint(p);
            EXPECT_GE(s.x, 0.0f) << "at " << 10 * i << " degrees";
            EXPECT_LE(s.x, static_cast<float>(GetParam().width)) << "at " << 10 * i << " degrees";
            EXPECT_GE(s.y, 0.0f) << "at " << 10 * i << " degrees";
            EXPECT_LE(s.y, static_cast<float>(GetParam().height)) << "at " << 10 * i << " degrees";
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SandboxScreens,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960},
                                           ScreenCase{"TallPhone1170x2532", 1170, 2532},
                                           ScreenCase{"TallestPhone1080x2640", 1080, 2640},
                                           ScreenCase{"Tablet768x1024", 768, 1024},
                                           ScreenCase{"Landscape1280x720", 1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SandboxScene, TheLabelsShowTheLivingCellsAfterTheFirstFrames) {
    Load();
    Step(30);
    const CellStatistics& s = Main::s->Statistics();
    ASSERT_GT(s.Population(), 0);
    // A missing label yields "(none)", so the comparison fails with a readable message instead of
    // a null pointer being followed.
    auto text = [](const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<engine::Text>()->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text("Population"), "Population: " + std::to_string(s.Population()));
    // The expected strings come from the same statistics with no step in between, so the labels
    // are checked for being up to date, not for how numbers are formatted.
    const StatisticsText t = StatisticsText::From(s);
    EXPECT_EQ(text("Mass"), "Mass: " + t.mass);
    EXPECT_EQ(text("Speed"), "Speed: " + t.speed);
    EXPECT_EQ(text("Life"), "Life: " + t.life);
    EXPECT_EQ(text("Size"), "Size: " + t.size);
    // Without this, labels that all still showed the placeholder would match as well.
    EXPECT_NE(t.mass, StatisticsText::kNoValue);
}

TEST_F(SandboxScene, AHorizontalSwipeTurnsTheViewWhichStopsWithTheFinger) {
    Load();
    const float start = Yaw();
    input->Drag({100, 300}, {300, 300}, 10);
    // Plays every queued frame of the drag and one more, so the finger is up before the angle is
    // read.
    Step(input->PendingFrames() + 1);
    const float turned = Yaw() - start;
    // 200 px at half a degree each, counted in the physics steps the swipe spans.
    EXPECT_GT(turned, 60.0f);
    // The nominal turn is 200 * 0.5 = 100 degrees; the band is wide because the number of physics
    // steps within the swipe can vary.
    EXPECT_LT(turned, 110.0f);
    Step(30);
    // Half a second without a finger down must add no further turn.
    EXPECT_NEAR(Yaw() - start, turned, 1e-3f);

    input->Drag({300, 300}, {200, 300}, 10);
    Step(input->PendingFrames() + 1);
    // Half the distance the other way is nominally 50 degrees back; at least 25 are required.
    EXPECT_LT(Yaw() - start, turned - 25.0f);
}

TEST_F(SandboxScene, BackFallsBackToTheDishWithoutALibraryAndGivesTheFrameRateBack) {
    Load();
    ASSERT_EQ(engine::Time::TargetFrameRate(), Main::kTargetFrameRate);
    const Vec2 back = CentreOf("BTN_Back");
    // Catches the -1 that CentreOf gives for a missing button, before a tap is sent to nowhere.
    ASSERT_GT(back.x, 0.0f);
    input->Tap(back);
    // The two frames beyond the tap leave time for the scene change to be carried out.
    Step(input->PendingFrames() + 2);
    EXPECT_NE(GameObject::Find("DishStandIn"), nullptr);
    EXPECT_EQ(GameObject::Find("BTN_Back"), nullptr);
    // The static pointer must be cleared when the scene goes, or later code would reach into a
    // destroyed object.
    EXPECT_EQ(Main::s, nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
}

TEST_F(SandboxScene, BackGoesToTheLibraryWhenThereIsOne) {
    // This registration is the only difference from the test before, so it alone decides where the
    // button leads.
    engine.RegisterScene("Library", [](engine::Scene&) { GameObject::Create("LibraryStandIn"); });
    Load();
    input->Tap(CentreOf("BTN_Back"));
    Step(input->PendingFrames() + 2);
    EXPECT_NE(GameObject::Find("LibraryStandIn"), nullptr);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
}

TEST_F(SandboxScene, TheBackCaptionFollowsTheLoadedLanguageAndKeepsItsWordWithoutOne) {
    // Reads the text of the button's first child, so the caption has to stay the first child of
    // BTN_Back.
    auto caption = [] {
        GameObject* back = GameObject::Find("BTN_Back");
        return back->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>()->GetText();
    };
    DataCenter::ResetToInitialValues();
    Load();
    EXPECT_EQ(caption(), "Back");

    // The language is chosen before the texts are loaded, and the scene is then loaded a second
    // time so that its caption is made anew.
    DataCenter::mLanguage = LanguageType::Japanese;
    LanguageManager::LoadLanguages();
    Load();
    EXPECT_EQ(caption(), "戻る");
    // The chosen language is static and would otherwise carry over into later tests.
    DataCenter::ResetToInitialValues();
}

TEST_F(SandboxScene, ASwipeOverTheDishDoesNotPressBack) {
    Load();
    input->Drag({50, 500}, {500, 500}, 10);
    // Waits the same two extra frames in which a real tap on the button leaves the scene, so a
    // wrong press would show.
    Step(input->PendingFrames() + 2);
    EXPECT_NE(GameObject::Find("BTN_Back"), nullptr);
}

}  // namespace
}  // namespace petri::sandbox::testing
