#pragma once
// Keeps the population history of the current run: a sample when the run begins and one
// for every second it runs (pauses do not count). A new run starts a new history; the
// last run's stays until then, so the graph still shows a run that has ended.

#include "engine/core/Component.h"
#include "simulation/PopulationHistory.h"

namespace petri {

class PopulationRecorder : public engine::Component {
public:
    /// The scene's recorder; set in Awake, cleared when it is destroyed.
    static inline PopulationRecorder* Instance = nullptr;

    PopulationHistory history;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// The counts of this moment, stamped with `time`.
    static PopulationSample Sample(float time);

private:
    bool recording = false;
    double clock = 0.0;
    int nextSecond = 1;
};

}  // namespace petri
