/*
 * Update follows the game's start, end and pause flags and calls Record at the start of a run and
 * for each whole second of it. Record takes the population counts from DataCenter's running
 * totals, but tallies drift by walking the units under the ground object.
 */
#include "simulation/PopulationRecorder.h"

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "organism/MicroBehaviour.h"
#include "simulation/GameManager.h"

namespace petri {

void PopulationRecorder::Awake() { Instance = this; }

void PopulationRecorder::OnDestroy() {
    // A recorder destroyed late must not clear the pointer of one that has since replaced it.
    if (Instance == this) Instance = nullptr;
}

PopulationSample PopulationRecorder::Sample(float time) {
    PopulationSample s;
    s.time = time;
    s.population = DataCenter::population;
    s.spores = DataCenter::sporeCount;
    if (GameManager* gm = GameManager::Instance) {
        for (const UnitProperty& up : gm->selectedUP) {
            const std::string id = up.id.value_or("");
            auto c = DataCenter::TypeCount.find(id);
            auto m = DataCenter::TypeMutationCount.find(id);
            // Each selected design adds an entry even when it has no count, so positions match the
            // order of the selected designs.
            s.live.push_back(c == DataCenter::TypeCount.end() ? 0 : c->second);
            s.mutations.push_back(m == DataCenter::TypeMutationCount.end() ? 0 : m->second);
        }
    }
    return s;
}

DriftSample PopulationRecorder::SampleDrift(float time) {
    designIds.clear();
    GameManager* gm = GameManager::Instance;
    if (gm)
        for (const UnitProperty& up : gm->selectedUP) designIds.push_back(up.id.value_or(""));
    tally.Begin(designIds);
    // The units the design rows count: every unit in the dish until it is switched off.
    if (gm && gm->ground)
        for (engine::Transform* child : gm->ground->GetTransform().Children()) {
            engine::GameObject& go = child->GetGameObject();
            if (!go.IsActiveInHierarchy()) continue;
            if (const auto* mb = go.GetComponent<MicroBehaviour>()) tally.Count(mb->unitProperty);
        }
    return tally.Finish(time);
}

void PopulationRecorder::Record(float time) {
    history.Add(Sample(time));
    DriftSample sample = SampleDrift(time);
    // The listener runs before the sample is moved into the history, while its contents are still
    // intact.
    if (onDriftSample) onDriftSample(sample);
    drift.Add(std::move(sample));
}

void PopulationRecorder::Update() {
    const bool going = DataCenter::gameStart && !DataCenter::gameEnd;
    if (!going) {
        // Dropping the flag leaves the histories alone and makes the next start clear them.
        recording = false;
        return;
    }
    if (!recording) {
        recording = true;
        history.Clear();
        drift.Clear();
        clock = 0.0;
        nextSecond = 1;
        Record(0.0f);
        return;
    }
    if (DataCenter::gamePause) return;
    clock += engine::Time::DeltaTime();
    // Whole seconds, with half a frame of slack for the sum of many frame times.
    const double slack = 0.5 * static_cast<double>(engine::Time::DeltaTime());
    // At a clock of 0.995 with a 0.02 frame, the slack of 0.01 already lets second 1 be recorded.
    // A long frame can pass several seconds, and each then gets its own sample of the same present
    // state.
    while (clock + slack >= static_cast<double>(nextSecond)) {
        Record(static_cast<float>(nextSecond));
        ++nextSecond;
    }
}

}  // namespace petri
