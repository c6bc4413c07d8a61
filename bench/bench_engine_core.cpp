// Costs of the engine core's per-frame work: updating components, advancing tweens and
// scheduled calls, and building and destroying objects from templates.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TweenManager.h"
#include "engine/core/Tweens.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The smallest component with a real Update: it reads and writes its transform, so the timed frame
// includes a position change per object as well as the call itself.
class Spinner : public Component {
public:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vec3(0.001f, 0, 0));
    }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<Spinner>();
    // One step before the timed loop keeps whatever the engine does on the new objects' first
    // frame out of the figure.
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    // Items are objects times frames, so the reported rate is per object and can be compared
    // across the sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000)->Arg(5000);

void BM_AdvanceTweens(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(GameObject::Create("t"));
    for (auto _ : state) {
        state.PauseTiming();
        // With a length of 1000 s and a single advance of 1/60 s, no tween gets near its end, so
        // the timed part is pure advancing. Creating the tweens stays outside the clock.
        for (GameObject* go : objects) Tweens::Scale(go->GetTransform(), 2.0f, 1000.0f);
        state.ResumeTiming();
        TweenManager::Get().Advance(kFrame);
        state.PauseTiming();
        // Without this, tweens would pile up from one iteration to the next and each Advance would
        // have more to do than the last.
        TweenManager::Get().Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTweens)->Arg(100)->Arg(1000);

// A short tween per object, created and finished again and again, with kill by target:
// the pattern of units growing in, shrinking and dying.
void BM_TweenChurnWithKill(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(GameObject::Create("t"));
    for (auto _ : state) {
        for (GameObject* go : objects) {
            // The kill must come before the new tween, since both name the same target. From the
            // second iteration on it removes a tween that has had one step of 1/60 s out of its
            // 0.2 s.
            Tweens::Kill(go->GetTransform());
            Tweens::Scale(go->GetTransform(), 1.0f, 0.2f).SetEase(Ease::OutExpo).OnComplete([] {});
        }
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenChurnWithKill)->Arg(100)->Arg(500);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    const Template* t = engine.RegisterTemplate("unit", [](Transform* parent) {
        GameObject* root = GameObject::Create("unit", parent);
        root->AddComponent<Spinner>();
        // With the root this makes four objects per instance, while the item count below counts
        // instances.
        for (int i = 0; i < 3; ++i) GameObject::Create("part", &root->GetTransform());
        return root;
    });
    GameObject* dish = GameObject::Create("ground");
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) Destroy(Instantiate(*t, &dish->GetTransform()));
        // Stepping inside the timed loop charges creation and destruction with the work they leave
        // to the frame.
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(10)->Arg(100);

class Caller : public Component {};

void BM_ScheduledCalls(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = GameObject::Create("c")->AddComponent<Caller>();
        // The period equals the frame length, so each step has about one call due per object.
        c->InvokeRepeating("tick", 0.0f, kFrame, [&] { ++fired; });
    }
    for (auto _ : state) engine.Step(kFrame);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduledCalls)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
