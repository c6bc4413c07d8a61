#pragma once
// A spore released by a Meiosis unit: it drifts, weakens and dies unless it meets a
// spore of the opposite sex, with which it fuses into one new unit. Every spore object's
// name contains "unitSpore"; the rest of the game recognises spores by that name.

#include <cstdint>

#include "domain/SharedNames.h"
#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace petri::engine

namespace petri {

class UnitSpore : public engine::Component {
public:
    // ---- fields, in the order the game's data model names them ----

    /// The spore's body; wired on the template (found on Awake if not).
    engine::Handle<engine::Rigidbody> rigid;
    /// The spore's record.
    UnitProperty unitProperty;
    /// The line of the unit that released the spore (0 when unknown).
    std::uint32_t lineageId = 0;
    engine::Vec3 velocityBeforePause{0.0f};
    engine::Vec3 angularVelocityBeforePause{0.0f};
    /// True while the velocities are live, false while they are stashed for a pause.
    bool pause = true;
    /// The grow-in has finished.
    bool initialized = false;

    // ---- engine hooks ----
    void Awake() override;
    /// Counts the spore in sporeCount.
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Takes the spore off sporeCount.
    void OnDestroy() override;

    // ---- operations ----
    void SetUnitProperty(const UnitProperty& up) { unitProperty = up; }
    void RefreshUnitProperty(const UnitProperty& up) { unitProperty = up; }
    UnitProperty GetUnitProperty() const { return unitProperty; }
    /// Starts the grow-in; the spawner calls it right after setting the record.
    void InitialUnit();
    /// Ends the spore: collider off, shrink in 0.2 s, then destruction.
    void Die();
    bool IsInitialized() const { return initialized; }

    /// The name fragment that marks spore objects.
    static constexpr std::string_view kNameTag = SharedNames::SporeTag;

private:
    engine::Rigidbody* Body() const;
};

}  // namespace petri
