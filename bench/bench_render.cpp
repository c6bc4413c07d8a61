// Costs of the headless render data work done every frame: collecting and sorting what a
// camera draws, and posing animated models (a plain one, and the game's body models). The GPU side is measured in a window with
// the "Spheres" scene (`petri --scene Spheres --frames 300` logs the frame rate).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "organism/BodyModels.h"

using namespace petri::engine;

namespace {

// N spheres in a cube in front of a camera, a quarter of them translucent.
void BM_CollectDrawList(benchmark::State& state) {
    Log::SetEcho(false);
    Random::Seed(1);
    Engine engine;
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetLocalPosition(Vec3(0, 0, -30));
    Camera* camera = cam->AddComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* s = GameObject::Create("Sphere");
        s->GetTransform().SetLocalPosition(Vec3(
            Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f)));
        float alpha = i % 4 == 0 ? 0.5f : 1.0f;
        s->AddComponent<MeshRenderer>(MeshFactory::Sphere(),
                                      Material::Create(Color(1, 1, 1, alpha)));
    }
    DrawList list;
    for (auto _ : state) {
        list.Collect(*camera, 0.5625f);
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectDrawList)->Arg(100)->Arg(1000)->Arg(5000);

// A crowd as the dish holds it: N eight-part models, each under a group that draws one
// card while the model is small, seen whole from afar (every model a stand-in) or up close
// (a few in full, the rest out of view), with one unit ring each outside the groups.
void BM_CollectCrowd(benchmark::State& state) {
    Log::SetEcho(false);
    Random::Seed(1);
    Engine engine;
    GameObject* cam = GameObject::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    const bool close = state.range(1) != 0;
    cam->GetTransform().SetLocalPosition(Vec3(0, 0, close ? -6.0f : -120.0f));
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* unit = GameObject::Create("Unit");
        unit->GetTransform().SetLocalPosition(
            Vec3(Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f), 0.0f));
        ModelBuilder b("Model", &unit->GetTransform());
        for (int p = 0; p < 8; ++p)
            b.AddPart("part" + std::to_string(p), MeshFactory::Sphere(0.2f, 8, 6),
                      Color(0.9f, 0.5f, 0.2f, p == 7 ? 0.4f : 1.0f), Vec3(0.1f * p, 0, 0));
        b.Motion("Swim", "part1", PartMotion::Kind::Sway, Vec3(0, 0, 1), 20.0f, 2.0f);
        GameObject* model = b.Finish();
        auto* lod = model->AddComponent<LodGroup>();
        lod->standIn = MeshFactory::ImpostorCard();
        lod->standInBelow = 14.0f;
        GameObject* ring = GameObject::Create("Ring", &unit->GetTransform());
        ring->AddComponent<MeshRenderer>(MeshFactory::Plane(1.0f),
                                         Material::Create(Color(1, 1, 1, 0.5f), true));
    }
    engine.Step(1.0f / 60);
    DrawList list;
    for (auto _ : state) {
        list.Collect(*camera, 0.5625f, {}, 960);
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A fixed count, so an instruction count per collect reads the same from run to run.
BENCHMARK(BM_CollectCrowd)->Args({2000, 0})->Args({2000, 1})->Iterations(20);

// N three-part models, each swaying one part and pulsing another.
void BM_AnimateModels(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        ModelBuilder b("Model");
        b.AddPart("body", MeshFactory::Capsule(), Color::White());
        b.AddPart("tail", MeshFactory::Cylinder(0.05f, 1.0f), Color::White(), Vec3(0, -1.2f, 0));
        b.AddPart("ring", MeshFactory::Torus(), Color::White());
        b.Motion("Swim", "tail", PartMotion::Kind::Sway, Vec3(0, 0, 1), 20.0f, 2.0f);
        b.Motion("Swim", "ring", PartMotion::Kind::Pulse, Vec3(1), 0.1f);
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateModels)->Arg(100)->Arg(1000);

// N copies of each of the twelve body models in a camera's view, posed every frame as a
// window poses the models its cameras see in full. Flagella and cilia beat in the vertex
// programs, so what is left here is the bodies' own pulses and sways and each animator's
// visibility test.
void BM_PoseBodyModels(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    const auto models = petri::BodyModels::Register(engine);
    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetLocalPosition(Vec3(0, 0, -30));
    eye->AddComponent<Camera>();
    // A 40-wide grid 0.8 apart fits the view at that distance.
    constexpr int kColumns = 40;
    constexpr float kSpacing = 0.8f;
    int placed = 0;
    for (int i = 0; i < state.range(0); ++i)
        for (const petri::UnitModelPrefabs& type : models)
            for (const Template* t : type.unitPrefabsList) {
                const float x = static_cast<float>(placed % kColumns - kColumns / 2);
                const float y = static_cast<float>(placed / kColumns % kColumns - kColumns / 2);
                Instantiate(*t)->GetTransform().SetLocalPosition(Vec3(x, y, 0.0f) * kSpacing);
                ++placed;
            }
    Animator::SetPosingForCameras(true);
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    Animator::SetPosingForCameras(false);
    state.SetItemsProcessed(state.iterations() * placed);
}
BENCHMARK(BM_PoseBodyModels)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
