/*
 * Sets the starting oxygen, heat and light of the scene from the shares stored in DataCenter and
 * keeps the gauges in step with the pools. Start runs Initialize, while ResetData fills both pools
 * later without touching the light. The range methods share one helper that picks random points
 * around a steering target.
 */
#include "simulation/MicroEnv.h"

#include "domain/DataCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace petri {

void MicroEnv::Awake() { Instance = this; }

void MicroEnv::Start() { Initialize(); }

void MicroEnv::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MicroEnv::Initialize() {
    if (lightToggle && !toggleWired) {
        // Initialize may run again, and a second listener would then be added without this flag.
        toggleWired = true;
        lightToggle->onValueChanged.AddListener([this](bool on) { lightCondition = on; });
    }
    OxygenRatio = 0.0f;
    HeatRatio = 0.0f;
    // A share of 0.25 with a maximum of 200 gives 50 points, and the gauge takes the same 0.25.
    CurrentOxygenPoint = maxOxygenPoint * DataCenter::Env_Oxygen_Percent;
    CurrentHeatPoint = maxHeatPoint * DataCenter::Env_Heat_Percent;
    if (oxygenPercent) oxygenPercent->SetFillAmount(DataCenter::Env_Oxygen_Percent);
    if (heatPercent) heatPercent->SetFillAmount(DataCenter::Env_Heat_Percent);
    if (lightToggle) {
        lightToggle->SetIsOn(DataCenter::Env_Light);
        // Setting a toggle to the value it already has raises no event; mirror it anyway.
        lightCondition = lightToggle->IsOn();
    }
}

void MicroEnv::ResetData() {
    CurrentOxygenPoint = maxOxygenPoint;
    CurrentHeatPoint = maxHeatPoint;
    if (oxygenPercent) oxygenPercent->SetFillAmount(1.0f);
    if (heatPercent) heatPercent->SetFillAmount(1.0f);
}

engine::Vec3 MicroEnv::RangePos(const engine::Handle<engine::Transform>& target, float range) {
    // Without a target the box is centred on the local origin.
    const engine::Vec3 origin = target ? target->LocalPosition() : engine::Vec3(0.0f);
    const float x = engine::Random::Range(-range, range);
    const float y = engine::Random::Range(-range, range);
    const float z = engine::Random::Range(-range, range);
    return origin + engine::Vec3(x, y, z);
}

engine::Vec3 MicroEnv::GetLightRangePos() const { return RangePos(targetLight, LightRange); }
engine::Vec3 MicroEnv::GetHeatRangePos() const { return RangePos(targetHeat, WaterRange); }
engine::Vec3 MicroEnv::GetChemistryRangePos() const {
    return RangePos(targetChemistry, ChemistryRange);
}

}  // namespace petri
