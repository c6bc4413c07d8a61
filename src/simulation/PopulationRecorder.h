#pragma once
// Keeps the population and trait-drift histories of the current run: a sample when the
// run begins and one for every second it runs (pauses do not count). A new run starts new
// histories; the last run's stay until then, so the graphs still show a run that has ended.
// Sampling only reads the dish: it draws nothing from the game's random source.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "simulation/DriftHistory.h"
#include "simulation/PopulationHistory.h"

namespace petri {

class PopulationRecorder : public engine::Component {
public:
    /// The scene's recorder; set in Awake, cleared when it is destroyed.
    static inline PopulationRecorder* Instance = nullptr;

    PopulationHistory history;
    DriftHistory drift;
    /// Told every drift sample as it is taken (whole seconds, before any merging), for a
    /// table of the run; empty: nobody listens.
    std::function<void(const DriftSample&)> onDriftSample;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// The counts of this moment, stamped with `time`.
    static PopulationSample Sample(float time);
    /// The trait drift of the dish's living units of the chosen designs at this moment.
    DriftSample SampleDrift(float time);

private:
    void Record(float time);

    DriftTally tally;
    std::vector<std::string> designIds;
    bool recording = false;
    double clock = 0.0;
    int nextSecond = 1;
};

}  // namespace petri
