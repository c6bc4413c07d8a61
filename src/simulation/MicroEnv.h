#pragma once
// The simulation scene's environment: the oxygen and heat pools with their gauges, the
// light switch, and the steering targets around which target-seeking units pick where to
// swim next.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Image;
class Toggle;
class Transform;
}  // namespace petri::engine

namespace petri {

class MicroEnv : public engine::Component {
public:
    /// The scene's environment; set in Awake, cleared when it is destroyed.
    static inline MicroEnv* Instance = nullptr;

    engine::Handle<engine::Transform> targetLight;
    engine::Handle<engine::Transform> targetHeat;
    engine::Handle<engine::Transform> targetChemistry;
    engine::Handle<engine::Transform> targetClean;
    /// Half-widths of the boxes of random destinations around each target.
    float LightRange = 1.5f;
    float WaterRange = 1.5f;
    float ChemistryRange = 1.5f;
    float maxOxygenPoint = 200.0f;
    float maxHeatPoint = 200.0f;
    float CurrentOxygenPoint = 0.0f;
    float CurrentHeatPoint = 0.0f;
    /// Mirrors the light toggle.
    bool lightCondition = false;
    engine::Handle<engine::Image> oxygenPercent;
    engine::Handle<engine::Image> heatPercent;
    engine::Handle<engine::Toggle> lightToggle;
    float OxygenRatio = 0.0f;
    float HeatRatio = 0.0f;

    void Awake() override;
    /// Scene start: Initialize().
    void Start() override;
    void OnDestroy() override;

    /// Fills the pools and gauges from the environment chosen in the library.
    void Initialize();
    /// Both pools and gauges full (after a Stop).
    void ResetData();
    /// Light target's local position plus up to LightRange on each axis; new every call.
    engine::Vec3 GetLightRangePos() const;
    engine::Vec3 GetHeatRangePos() const;
    engine::Vec3 GetChemistryRangePos() const;

private:
    static engine::Vec3 RangePos(const engine::Handle<engine::Transform>& target, float range);
    bool toggleWired = false;
};

}  // namespace petri
