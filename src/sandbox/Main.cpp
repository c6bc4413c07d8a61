/*
 * Fills the dish with a first population, breeds children from pairs of cells and keeps the labels
 * current. Start publishes the controller through `s`, spawns the cells and then takes over the
 * frame rate, which OnDestroy hands back. Every Update refreshes the statistics from the children
 * of `ground` before it writes the labels. A mating goes through CreateChild, which copies the
 * mother's template and lets Evolve mix the parents' values into it. Random draws are taken in a
 * fixed order, so adding or moving one changes the results that follow.
 */
#include "sandbox/Main.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "sandbox/Cell.h"

namespace petri::sandbox {

using engine::GameObject;
using engine::Random;
using engine::Vec3;

namespace {

// Spawned cells start anywhere in this cube around the dish's centre.
constexpr float kSpawnReach = 4.0f;
// The size mutation scales the parents' summed size by a factor in this range.
constexpr float kMutationLow = 0.6666667f;
constexpr float kMutationHigh = 1.5f;
// Chance that a child is born infected.
constexpr float kBornInfected = 0.02f;
// Pitch of the mating sound: the flash's size over this, plus the base pitch.
constexpr float kPitchPerSize = 5.0f;
constexpr float kBasePitch = 0.7f;

float Between(const engine::Vec2& range) { return Random::Range(range.x, range.y); }

}  // namespace

// Gives the average 40 %, the mother 30 % and the father 30 % of the draws; exactly 0.4 already
// counts as the mother's. Mutation is never returned, so the callers' `default` branch means the
// father.
Inheritance PickBlend(float draw) {
    if (draw < 0.4f) return Inheritance::Average;
    if (draw < 0.7f) return Inheritance::Mother;
    return Inheritance::Father;
}

Inheritance PickScale(float draw) {
    if (draw < 0.4f) return Inheritance::Average;
    if (draw < 0.7f) return Inheritance::Mother;
    if (draw < 0.97f) return Inheritance::Father;
    return Inheritance::Mutation;
}

void Main::Start() {
    s = this;
    Create();
    // Must be read before the new target is set, or OnDestroy would put back the demo's own rate.
    previousFrameRate = engine::Time::TargetFrameRate();
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    frameRateTaken = true;
}

void Main::Update() {
    if (ground) stats = CellStatistics::Gather(ground->GetTransform());
    ShowStatistics();
}

void Main::OnDestroy() {
    // Leaving the demo gives the game back the frame rate it had.
    if (frameRateTaken) engine::Time::SetTargetFrameRate(previousFrameRate);
    frameRateTaken = false;
    // Another controller may have started since and taken `s`, so only a pointer to this one is
    // cleared.
    if (s == this) s = nullptr;
}

// Adds to what is already in the dish; a second call spawns a second population.
void Main::Create() {
    if (!ground) {
        engine::Log::Debug("Main: no ground to spawn cells under");
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        // A null kind keeps its index, so later counts still match. A kind past the end of
        // `cellNumbers`, or with a count of zero or less, gets no cells.
        const int count = i < cellNumbers.size() ? cellNumbers[i] : 0;
        for (int n = 0; n < count; ++n) {
            GameObject* copy = engine::Instantiate(*cells[i], &ground->GetTransform());
            SetUpSpawned(*copy, *cells[i]);
        }
    }
}

void Main::SetUpSpawned(GameObject& copy, const engine::Template& kind) {
    engine::Transform& t = copy.GetTransform();
    // One draw a statement, the last component first: a call's arguments have no fixed
    // order, and the demo must look the same from every compiler.
    const float pz = Random::Range(-kSpawnReach, kSpawnReach);
    const float py = Random::Range(-kSpawnReach, kSpawnReach);
    const float px = Random::Range(-kSpawnReach, kSpawnReach);
    t.SetLocalPosition(Vec3(px, py, pz));
    t.SetLocalScale(t.LocalScale() * Between(sizeRandom));
    const float rz = Random::Range(0.0f, 360.0f);
    const float ry = Random::Range(0.0f, 360.0f);
    const float rx = Random::Range(0.0f, 360.0f);
    t.SetLocalEulerAngles(Vec3(rx, ry, rz));
    auto* body = copy.GetComponent<engine::Rigidbody>();
    Cell* cell = copy.GetComponent<Cell>();
    if (!body || !cell) {
        engine::Log::Debug("Main: a cell template lacks its Cell or Rigidbody");
        return;
    }
    body->SetMass(body->GetMass() * Between(massRandom));
    const float vx = Between(forceRandom);
    const float vy = Between(forceRandom);
    const float vz = Between(forceRandom);
    body->SetVelocity(Vec3(vx, vy, vz));
    // The first cells are of mixed ages, so they do not all mature and die together.
    cell->life *= Between(lifeRandom);
    // Drawn from the life just scaled above, so the starting age stays within this cell's own
    // span.
    cell->age = Random::Range(0.0f, cell->life);
    cell->sex = Random::Value() < 0.5f;
    cell->rig = body;
    cell->TintTo(cell->tintColor);
    cell->hunger = body->GetMass();
    // Keeps a pointer to the template, not a copy: CreateChild instantiates from it later, so the
    // template must outlive the cells.
    cell->model = &kind;
}

// The child is of the mother's kind. Returns null without a ground or a mother's model; if the
// template has no Cell, the plain copy comes back with no flash or sound.
GameObject* Main::CreateChild(Cell& mother, Cell& father) {
    if (!mother.model || !ground) return nullptr;
    GameObject* child = engine::Instantiate(*mother.model, &ground->GetTransform());
    const Vec3 motherAt = mother.GetTransform().Position();
    const Vec3 fatherAt = father.GetTransform().Position();
    child->GetTransform().SetLocalPosition((motherAt + fatherAt) * 0.5f);
    Cell* cell = child->GetComponent<Cell>();
    if (!cell) return child;
    // Set before Evolve, which gives the child its mass and velocity through `rig`.
    cell->rig = child->GetComponent<engine::Rigidbody>();
    Evolve(*cell, mother, father);
    cell->life *= Between(lifeRandom);

    const Vec3 flashScale = mother.CurrentScale() + father.CurrentScale();
    if (copulation && effect) {
        GameObject* flash = engine::Instantiate(*copulation, &effect->GetTransform());
        flash->GetTransform().SetLocalScale(flashScale);
        flash->GetTransform().SetPosition(child->GetTransform().Position());
    }
    if (a_copulate && c_copulate) {
        // Larger parents sound higher: two at scale (1, 1, 1) sum to (2, 2, 2), length 3.46, so
        // the pitch is 3.46 / 5 + 0.7 = 1.39.
        a_copulate->SetPitch(glm::length(flashScale) / kPitchPerSize + kBasePitch);
        a_copulate->PlayOneShot(c_copulate);
    }
    return child;
}

// Birth rate, scale and velocity are drawn separately, so one child can mix both parents. Values
// not set here, such as life, stay as the template gave them.
void Main::Evolve(Cell& child, Cell& mother, Cell& father) {
    child.sex = Random::Value() < 0.5f;
    child.model = mother.model;

    switch (PickBlend(Random::Value())) {
        case Inheritance::Average:
            child.birthRate = (mother.birthRate + father.birthRate) * 0.5f;
            break;
        case Inheritance::Mother:
            child.birthRate = mother.birthRate;
            break;
        default:
            child.birthRate = father.birthRate;
            break;
    }

    const Vec3 motherScale = mother.CurrentScale();
    const Vec3 fatherScale = father.CurrentScale();
    Vec3 scale = fatherScale;
    switch (PickScale(Random::Value())) {
        case Inheritance::Average:
            scale = (motherScale + fatherScale) * 0.5f;
            break;
        case Inheritance::Mother:
            scale = motherScale;
            break;
        case Inheritance::Father:
            scale = fatherScale;
            break;
        case Inheritance::Mutation:
            // The factor applies to the sum, not the mean: two parents at scale 1 give a child
            // between 1.33 and 3.
            scale = (motherScale + fatherScale) * Random::Range(kMutationLow, kMutationHigh);
            break;
    }
    const float largest = std::max(scale.x, std::max(scale.y, scale.z));
    // Shrinks all three components alike to keep the shape: with a limit of 3, (4, 2, 2) becomes
    // (3, 1.5, 1.5).
    if (largest > maxChildScale) scale *= maxChildScale / largest;
    child.GetTransform().SetLocalScale(scale);

    const Vec3 motherVelocity = mother.rig ? mother.rig->GetVelocity() : Vec3(0.0f);
    const Vec3 fatherVelocity = father.rig ? father.rig->GetVelocity() : Vec3(0.0f);
    if (child.rig) {
        // Mass follows the final, limited size rather than the parents' masses: scale (1, 1, 1)
        // gives 1.73.
        child.rig->SetMass(glm::length(scale));
        switch (PickBlend(Random::Value())) {
            case Inheritance::Average:
                child.rig->SetVelocity((motherVelocity + fatherVelocity) * 0.5f);
                break;
            case Inheritance::Mother:
                child.rig->SetVelocity(motherVelocity);
                break;
            default:
                child.rig->SetVelocity(fatherVelocity);
                break;
        }
    } else {
        Random::Value();  // keeps the draw sequence the same with or without a body
    }
    child.virus = Random::Value() <= kBornInfected;
    child.hunger = 1.0f;
    child.TintTo(child.tintColor);
}

void Main::ShowStatistics() {
    const StatisticsText t = StatisticsText::From(stats);
    if (population) population->SetText("Population: " + t.population);
    if (mass) mass->SetText("Mass: " + t.mass);
    if (speed) speed->SetText("Speed: " + t.speed);
    if (life) life->SetText("Life: " + t.life);
    if (size) size->SetText("Size: " + t.size);
}

}  // namespace petri::sandbox
