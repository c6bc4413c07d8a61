/*
 * Builds a fresh engine and dish for each test and puts units into it through the same steps a
 * spawner takes. SetUp resets the static state first, then registers the templates and loads the
 * scene, whose builder fills in `ground` and `gm`; nothing can be spawned before that, so a
 * derived SetUp calls this one first. Time passes only in Run, so calls made between two runs
 * happen at one instant. Units and Spores read the result back from the children of `ground`.
 * DataCenter is static and outlives a test, which is why it is reset both before and after.
 */
#pragma once
// A small dish for organism tests: an engine, a `ground` object, a run controller that
// only spawns (it never starts a run by itself), the body models, a unit and a spore
// template close to the game's, and helpers to place units and step frames.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "organism/BodyModels.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "organism/UnitItem.h"
#include "organism/UnitSpore.h"
#include "simulation/GameManager.h"

namespace petri::testing {

using engine::GameObject;
using engine::Vec3;

// Tests count time in these steps: 60 frames are one second and Run(30) is half a second.
constexpr float kFrame = 1.0f / 60;

/// A design with middling traits; tests change what they look at.
inline UnitProperty TestDesign(const std::string& id = "100") {
    UnitProperty up;
    up.id = id;
    up.name = "design" + id;
    up.type = UnitType::Bacteria;
    up.moveType = UnitMoveType::None;
    up.smellType = UnitSignal::Beta;
    // The design hunts Gamma but smells of Beta, so two units made from it are not each other's
    // prey.
    up.huntType = UnitSignal::Gamma;
    up.attackType = Interaction::None;
    up.messageType = Messaging::None;
    // Facultative units keep their energy with oxygen, sun and heat all off, so energy stays put
    // unless a test picks another nutrient.
    up.energyType = Nutrient::Facultative;
    up.splitType = Reproduction::BinaryFission;
    up.color = Vec3(0.3f, 0.7f, 0.9f);
    up.size = 0.5f;
    up.initialHealthPoint = 80.0f;
    up.initialEnergy = 80.0f;
    up.healthPoint = 80.0f;
    up.energy = 80.0f;
    up.attackPoint = 30.0f;
    up.poisoningPoint = 20.0f;
    up.poisoningTime = 3.0f;
    up.immunity = 0.0f;
    up.metabolism = 4.0f;
    up.weakness = 1.0f;
    // A unit's starting age is at most half of this, 7.5, so a default unit stays immature through
    // a test of a few seconds.
    up.maturityAge = 15.0f;
    up.mutationRate = 1.0f;
    up.maxSpeed = 3.0f;
    up.modelIndex = 0;
    // Spawn uses this as an index into the bodies of the unit's type, so it has to name an
    // existing one.
    up.unitIndex = 0;
    return up;
}

class DishFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // The same draws come up in each run, such as starting ages. One contact test counts on
        // its first infection being resisted, so another seed can break it.
        engine::Random::Seed(20261223);
        DataCenter::ResetToInitialValues();
        // Set after the reset, which would otherwise overwrite it; the colours and models below
        // follow for the same reason.
        DataCenter::maxUnitCount = 100;
        for (const SignalColorStruct& s : BodyModels::SignalColors())
            DataCenter::unitSignalColor[s.signal] = s.color;
        DataCenter::virusColor = BodyModels::kVirusColor;
        DataCenter::unitModelInGame = BodyModels::ByType(engine);

        unitTemplate = engine.RegisterTemplate("TestUnit", [](engine::Transform* parent) {
            GameObject* unit = GameObject::Create("unit", parent);
            unit->SetLayer(MicroUnit::kUnitLayer);
            unit->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            auto* collider = unit->AddComponent<engine::SphereCollider>();
            collider->SetRadius(0.5f);
            collider->SetFriction(0.0f);
            collider->SetBounciness(0.9f);
            auto* mb = unit->AddComponent<MicroBehaviour>();
            auto* mu = unit->AddComponent<MicroUnit>();
            mb->mutationRate = 10.0f;
            // Each component gets a link to the other: MicroBehaviour runs the unit's life and
            // MicroUnit moves it.
            mb->microUnit = mu;
            mu->microBehaviour = mb;
            return unit;
        });
        sporeTemplate = engine.RegisterTemplate("TestSpore", [](engine::Transform* parent) {
            GameObject* spore = GameObject::Create("unitSpore", parent);
            spore->SetLayer(2);
            auto* body = spore->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            body->SetMass(0.2f);
            spore->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            spore->AddComponent<UnitSpore>()->rigid = body;
            return spore;
        });
        // Registering stores the builder without running it. `ground` and `gm` stay null until
        // LoadSceneNow calls it.
        engine.RegisterScene("Dish", [this](engine::Scene&) {
            ground = GameObject::Create("ground");
            GameObject* controller = GameObject::Create("GameManager");
            gm = controller->AddComponent<GameManager>();
            gm->unitMain = unitTemplate;
            gm->unitSpore = sporeTemplate;
            gm->ground = ground;
            // Spawning only: the run controller's own frame and start stay off.
            gm->SetEnabled(false);
        });
        // A fatal failure in SetUp makes googletest skip the test body, which would otherwise use
        // null pointers.
        ASSERT_TRUE(engine.LoadSceneNow("Dish"));
        // Without gravity a unit keeps the course a test gives it.
        engine::Physics::SetGravity(Vec3(0.0f));
        // Instance is static, so this makes sure that it points at this test's controller.
        ASSERT_EQ(GameManager::Instance, gm);
    }

    void TearDown() override { DataCenter::ResetToInitialValues(); }

    /// Places a unit the way the spawner assembles one, with `up` as its record.
    MicroBehaviour* Spawn(const UnitProperty& up, const Vec3& pos = Vec3(0.0f)) {
        GameObject* unit = engine::Instantiate(*unitTemplate, &ground->GetTransform());
        auto& models = DataCenter::unitModelInGame[up.type];
        // The model is a child of the unit, so it moves and scales with it. `at` throws on an
        // index past the bodies of this type.
        GameObject* model = engine::Instantiate(*models.at(static_cast<std::size_t>(up.unitIndex)),
                                                &unit->GetTransform());
        auto* mb = unit->GetComponent<MicroBehaviour>();
        mb->SetUnitModel(model);
        mb->SetUnitProperty(up);
        unit->GetTransform().SetLocalPosition(pos);
        gm->SortUnitType(*unit);
        // Starts the grow-in, so the model, record and place have to be set by now.
        mb->InitialUnit();
        // The spawning side raises the population and the unit lowers it when switched off.
        // Without this line the count would be one short.
        DataCenter::population += 1;
        return mb;
    }

    /// Spawns and steps past the 0.2 s grow-in.
    MicroBehaviour* SpawnLive(const UnitProperty& up, const Vec3& pos = Vec3(0.0f)) {
        MicroBehaviour* mb = Spawn(up, pos);
        // 14 frames are 0.23 s, two more than the grow-in needs. Units placed earlier live through
        // them too, so tests set speeds and energies after the last spawn.
        Run(14);
        return mb;
    }

    UnitSpore* SpawnSpore(UnitProperty up, bool sex, const Vec3& pos = Vec3(0.0f)) {
        GameObject* spore = engine::Instantiate(*sporeTemplate, &ground->GetTransform(), pos,
                                                engine::Quat(1, 0, 0, 0));
        auto* us = spore->GetComponent<UnitSpore>();
        // `up` is a copy, so the caller's record keeps its own sex and flag.
        up.sex = sex;
        // A record taken from a live unit carries a set flag, while a spore has yet to be
        // initialized.
        up.initialized = false;
        us->SetUnitProperty(up);
        us->InitialUnit();
        return us;
    }

    void Run(int frames) { engine.Run(frames, kFrame); }

    std::vector<MicroBehaviour*> Units() const {
        std::vector<MicroBehaviour*> out;
        // Just the direct children are looked at, so a unit carried inside another is left out. A
        // dead unit that still shrinks is listed until its destruction begins.
        for (engine::Transform* child : ground->GetTransform().Children())
            if (auto* mb = child->GetGameObject().GetComponent<MicroBehaviour>())
                if (!child->GetGameObject().IsBeingDestroyed()) out.push_back(mb);
        return out;
    }

    std::vector<UnitSpore*> Spores() const {
        std::vector<UnitSpore*> out;
        for (engine::Transform* child : ground->GetTransform().Children())
            if (auto* us = child->GetGameObject().GetComponent<UnitSpore>())
                if (!child->GetGameObject().IsBeingDestroyed()) out.push_back(us);
        return out;
    }

    static engine::Rigidbody* Body(MicroBehaviour* mb) {
        return mb->GetGameObject().GetComponent<engine::Rigidbody>();
    }

    // The raw pointers below refer to objects that live in this engine, so they are valid no
    // longer than it is. It is destroyed with the fixture, after TearDown.
    engine::StandardEngine engine;
    const engine::Template* unitTemplate = nullptr;
    const engine::Template* sporeTemplate = nullptr;
    GameObject* ground = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace petri::testing
