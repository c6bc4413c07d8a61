/*
 * Sets up an engine with one scene, and gives tests the means to fill it with cells and advance
 * it. SetUp registers the templates first, because loading the scene runs BuildDish, which hands
 * them to Main; a frame is then stepped before the controller is checked. Spawn puts each cell
 * under the ground object, runs its first frame and then overrides the size and age that the frame
 * may have changed. Time moves only through Step, so a test decides exactly how many frames pass
 * between its actions.
 */
#pragma once
// A bare dish for the demo's cells, headless: no walls, no camera, two cell kinds (a
// plain one and a carnivore) and a controller that spawns nothing by itself. Tests place
// cells exactly where and as they need them, and step frames of a fixed length.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/services/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/Cell.h"
#include "sandbox/Copulation.h"
#include "sandbox/Main.h"

namespace petri::sandbox::testing {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// StepSeconds counts 60 frames to the second, so the two must change together.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kYoungLayer = 9;

/// Colours after a tween agree to within float rounding.
inline ::testing::AssertionResult SameColor(const engine::Color& a, const engine::Color& b) {
    // The four differences, alpha included, are added up, so the limit holds for their sum and not
    // for each channel.
    const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) +
                    std::fabs(a.a - b.a);
    if (d < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", "
                                         << a.a << ") is not (" << b.r << ", " << b.g << ", "
                                         << b.b << ", " << b.a << ")";
}

/// What a test cell kind's template carries.
struct KindValues {
    float pregnantAge = 5.0f;
    Vec2 pregnantRate{3.0f, 4.0f};
    Vec2 birthRate{0.5f, 0.5f};  // exactly one child per mating
    float copulateRate = 2.0f;   // always above a draw in [0, 1]
    // High enough that contagion is certain. Tests that want none set the cell's own value to 0.
    float containgusRate = 2.0f;
    float life = 100.0f;
    bool carnivorous = false;
    // Unlike the white of the template's material, so a test can tell that the colour has changed.
    engine::Color tint{0.2f, 0.4f, 0.8f, 1.0f};
};

// Usable directly with TEST_F, or as a base for fixtures that add parameters or parents.
class CellDish : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // A fixed seed makes the draws repeat from run to run, which tests that count random
        // outcomes rely on.
        engine::Random::Seed(99);
        engine::Time::SetTargetFrameRate(0);
        plain = RegisterKind("TestPlain", plainValues);
        other = RegisterKind("TestOther", plainValues);
        carnivore = RegisterKind("TestCarnivore", carnivoreValues);
        flash = engine.RegisterTemplate("TestFlash", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("Flash", parent);
            go->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Sphere(0.5f),
                                                   engine::Material::Create({1, 1, 1, 0.7f}, true));
            go->AddComponent<Copulation>();
            return go;
        });
        // BuildDish runs when the scene loads, after construction has ended, so an override in a
        // derived fixture is the one called.
        engine.RegisterScene("CellDish", [this](engine::Scene&) { BuildDish(); });
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which would
        // otherwise use a null main.
        ASSERT_TRUE(engine.LoadSceneNow("CellDish"));
        Step();
        // Main::s is static, so this makes sure it names this dish's controller and not one from
        // an earlier test.
        ASSERT_EQ(Main::s, main);
    }

    // Set through a static call and not through this test's engine, so it is put back for whatever
    // test runs next.
    void TearDown() override { engine::Time::SetTargetFrameRate(0); }

    const engine::Template* RegisterKind(const std::string& name, const KindValues& v) {
        // Name and values are captured by copy, because the template runs long after this call and
        // the string passed in may be a temporary. Changing plainValues after SetUp therefore has
        // no effect on the template.
        return engine.RegisterTemplate(name, [v, name](engine::Transform* parent) {
            GameObject* go = GameObject::Create(name, parent);
            go->SetLayer(kYoungLayer);
            auto* body = go->AddComponent<engine::Rigidbody>();
            // Without this a cell at rest would fall, and the tests that compare speeds would not
            // hold.
            body->SetUseGravity(false);
            go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            GameObject* look = GameObject::Create("Body", &go->GetTransform());
            look->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Sphere(0.5f),
                                                     engine::Material::Create({1, 1, 1, 1}));
            auto* cell = go->AddComponent<Cell>();
            cell->pregnantAge = v.pregnantAge;
            cell->pregnantRate = v.pregnantRate;
            cell->birthRate = v.birthRate;
            cell->copulateRate = v.copulateRate;
            cell->containgusRate = v.containgusRate;
            cell->life = v.life;
            cell->carnivorous = v.carnivorous;
            cell->tintColor = v.tint;
            return go;
        });
    }

    virtual void BuildDish() {
        GameObject* groundObject = GameObject::Create("ground");
        GameObject* effectObject = GameObject::Create("effect");
        GameObject* controller = GameObject::Create("Main");
        main = controller->AddComponent<Main>();
        main->ground = groundObject;
        main->effect = effectObject;
        main->copulation = flash;
        // cells and cellNumbers go together by position: one count for each kind.
        main->cells = {plain, other, carnivore};
        main->cellNumbers = {0, 0, 0};
        // Both ends equal, so luck does not alter a child's life. Tests of that range widen it.
        main->lifeRandom = {1.0f, 1.0f};
        ground = groundObject;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // The added half rounds to the nearest frame. Without it, a product just under a whole number
    // would lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    /// A started cell of `kind` at `position`, at rest, of full size `size` (its growth
    /// tween stopped), of the given sex and age.
    Cell& Spawn(const engine::Template* kind, bool male, float age, float size = 1.0f,
                Vec3 position = Vec3(0.0f)) {
        GameObject* go = engine::Instantiate(*kind, &ground->GetTransform());
        // Each spawn is shifted 20 units further along x: the first by 0, the second by 20, the
        // third by 40. Cells thus stay apart until a test moves them, and `position` is an offset
        // from that place.
        go->GetTransform().SetLocalPosition(position + Vec3(20.0f * static_cast<float>(spawned++), 0, 0));
        go->GetTransform().SetLocalScale(Vec3(size));
        Cell* cell = go->GetComponent<Cell>();
        cell->model = kind;
        cell->sex = male;
        // At the 0.15 per second and unit of height that a carnivore burns, a cell of height 2
        // lasts over 16 seconds on this.
        cell->hunger = 5.0f;
        Step();  // Start: the cell shrinks to nothing and begins to grow
        SetSize(*cell, Vec3(size));
        // Set after the frame above, so the test starts from exactly this age.
        cell->age = age;
        return *cell;
    }

    static void SetSize(Cell& cell, const Vec3& size) {
        // The tween goes first, or its next update would overwrite the scale set here.
        engine::Tweens::Kill(cell.GetTransform());
        cell.GetTransform().SetLocalScale(size);
        // The cell keeps its full size apart from the transform's current scale, so both are set.
        cell.scale = size;
    }

    // Walls and other children without a Cell are left out, and so are dead cells that are still
    // in the scene. Children() counts them all.
    int LivingCells() const {
        int n = 0;
        for (engine::Transform* t : ground->GetTransform().Children())
            if (Cell* c = t->GetGameObject().GetComponent<Cell>(); c && !c->dead) ++n;
        return n;
    }
    std::size_t Children() const { return ground->GetTransform().ChildCount(); }

    // Declared before the other members, so it is destroyed after them.
    engine::StandardEngine engine;
    KindValues plainValues;
    KindValues carnivoreValues = [] {
        KindValues v;
        v.carnivorous = true;
        return v;
    }();
    const engine::Template* plain = nullptr;
    const engine::Template* other = nullptr;
    const engine::Template* carnivore = nullptr;
    const engine::Template* flash = nullptr;
    Main* main = nullptr;
    engine::Handle<GameObject> ground;
    int spawned = 0;
};

}  // namespace petri::sandbox::testing
