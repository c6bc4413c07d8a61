// The templates of the simulation scene: a unit (organism, movement, body and collider;
// its model is added by the spawner), a spore, and the three bursts.

#include "domain/SharedNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "organism/UnitSpore.h"
#include "scenes/MainScene.h"
#include "simulation/ShowEffect.h"

namespace petri {

using engine::GameObject;
using V = MainSceneValues;

namespace {

GameObject* BuildUnit(engine::Transform* parent) {
    GameObject* unit = GameObject::Create("unit", parent);
    unit->SetLayer(V::unitLayer);
    auto* body = unit->AddComponent<engine::Rigidbody>();
    body->SetMass(V::unitMass);
    body->SetUseGravity(true);
    auto* collider = unit->AddComponent<engine::SphereCollider>();
    collider->SetRadius(V::unitRadius);
    // Units glance off each other and the walls instead of sticking.
    collider->SetFriction(0.0f);
    collider->SetBounciness(0.9f);
    auto* mb = unit->AddComponent<MicroBehaviour>();
    auto* mu = unit->AddComponent<MicroUnit>();
    mb->mutationRate = V::unitMutationRate;
    mb->sporeTime = V::unitSporeTime;
    mb->microUnit = mu;
    mu->microBehaviour = mb;
    // The ring takes its design's colour when the unit is born; it stays hidden until then.
    // It faces the camera, so it is a flat band drawn on a card: four triangles a unit
    // (a crowd drew more triangles for its rings than for its bodies).
    GameObject* ring = GameObject::Create("identityRing", &unit->GetTransform());
    auto ringLook = engine::Material::Create(engine::Color(1.0f, 1.0f, 1.0f, V::identityRingAlpha),
                                             true, engine::Material::Shader::Band);
    ringLook->SetFloat("_Inner", V::identityRingInner / V::identityRingOuter);
    ring->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Plane(2.0f * V::identityRingOuter),
                                             ringLook);
    // It lies flat in the camera's view whatever the body's turn.
    ring->GetTransform().SetKeepsWorldRotation(true);
    ring->SetActive(false);
    mb->identityRing = ring;
    return unit;
}

GameObject* BuildSpore(engine::Transform* parent) {
    GameObject* spore = GameObject::Create(std::string(UnitSpore::kNameTag), parent);
    spore->SetLayer(V::sporeLayer);
    auto* body = spore->AddComponent<engine::Rigidbody>();
    body->SetMass(V::sporeMass);
    body->SetUseGravity(false);
    auto* collider = spore->AddComponent<engine::SphereCollider>();
    collider->SetRadius(V::sporeRadius);
    collider->SetFriction(0.0f);
    collider->SetBounciness(0.9f);
    auto* us = spore->AddComponent<UnitSpore>();
    us->rigid = body;
    GameObject* look = GameObject::Create("look", &spore->GetTransform());
    look->AddComponent<engine::MeshRenderer>(
        engine::MeshFactory::Icosahedron(V::sporeLookRadius, 1),
        engine::Material::Create(V::sporeColor, false, engine::Material::Shader::Soft));
    return spore;
}

// Bursts are built switched off: the spawner places them first and then switches them
// on, which is when they start playing.
GameObject* BuildBurst(engine::Transform* parent, const char* name, engine::Color color,
                       int effectIndex) {
    GameObject* burst = GameObject::Create(name, parent);
    burst->SetActive(false);
    // A bubble bright at its rim; a death's breaks into fragments as it fades, so it
    // reads as a body coming apart where a unit was.
    auto look = engine::Material::Create(color, true, engine::Material::Shader::Shell);
    look->SetFloat("_Fragments", effectIndex == 1 ? 1.0f : 0.0f);
    burst->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Sphere(0.5f, 16), look);
    burst->AddComponent<ShowEffect>()->effectIndex = effectIndex;
    return burst;
}

}  // namespace

// Hands the engine a builder function for each template and returns the five results together. The
// burst builders are wrapped in lambdas because a builder receives only the parent; each lambda
// fixes the name, the colour and the effect index: 0 for attack, 1 for die, 2 for engulf.
MainTemplates RegisterMainTemplates(engine::Engine& engine) {
    MainTemplates t;
    t.unit = engine.RegisterTemplate("MicroUnit", BuildUnit);
    // The registered name and the name of the built object come from two different constants,
    // SharedNames::SporeTag here and UnitSpore::kNameTag in BuildSpore.
    t.spore = engine.RegisterTemplate(std::string(SharedNames::SporeTag), BuildSpore);
    t.attackBurst = engine.RegisterTemplate("effectAttack", [](engine::Transform* p) {
        return BuildBurst(p, "effectAttack", V::attackBurstColor, 0);
    });
    t.dieBurst = engine.RegisterTemplate("effectDie", [](engine::Transform* p) {
        return BuildBurst(p, "effectDie", V::dieBurstColor, 1);
    });
    t.engulfBurst = engine.RegisterTemplate("effectEngulf", [](engine::Transform* p) {
        return BuildBurst(p, "effectEngulf", V::engulfBurstColor, 2);
    });
    return t;
}

}  // namespace petri
