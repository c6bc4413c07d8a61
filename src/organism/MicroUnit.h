#pragma once
// Movement of one unit: freezes and restores its body around a pause, steers it by its
// moveType (towards the light, heat or chemistry targets, after prey found by smell, or
// away from the lit zone) and routes the unit object's physics events to its organism.

#include "domain/SharedNames.h"
#include <cstdint>
#include <vector>

#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class GameObject;
class Collider;
class Rigidbody;
struct Collision;
}  // namespace petri::engine

namespace petri {

class MicroBehaviour;

class MicroUnit : public engine::Component {
public:
    // ---- fields, in the order the game's data model names them ----

    /// The sibling organism component; wired on the unit template (found on Awake if not).
    engine::Handle<MicroBehaviour> microBehaviour;
    /// The unit object's body; fetched when the component is enabled.
    engine::Handle<engine::Rigidbody> rigid;
    /// The prey being chased.
    engine::Handle<engine::GameObject> huntTarget;
    /// A prey is being chased.
    bool getHuntTarget = false;
    /// True while the body's velocities are live; false while stashed for a pause.
    bool pause = true;
    engine::Vec3 velocityBeforePause{0.0f};
    engine::Vec3 angularVelocityBeforePause{0.0f};
    /// A Dark unit is inside the lit zone.
    bool inLight = false;
    /// Smell-search period in frames, 30..59; differs between units to spread the queries.
    std::int32_t frameOff = 30;
    /// Hits of the last smell search.
    std::vector<engine::Handle<engine::Collider>> cols;

    // ---- engine hooks ----
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // ---- operations ----
    /// The body's current speed (0 without a body).
    float GetVelocityLength() const;
    /// The velocity becomes its current direction times `velocityMultiply`; a body at
    /// rest stays at rest.
    void SetVelocityLength(float velocityMultiply);
    /// The same for a caller that has just read the velocity (`current`, from
    /// GetVelocity) and has not moved the body since: saves reading it again.
    void SetVelocityLength(const engine::Vec3& current, float velocityMultiply);
    /// The body's current velocity (zero without a body).
    engine::Vec3 GetVelocity() const;
    /// Fetches the body again, drops the prey and marks the velocities live.
    void ResetUnit();
    /// The steering step of one frame.
    void MoveUnit();
    /// The hunting step of one frame (Biology units).
    void HuntBySmell();

    /// Layer that holds the units, and the mask the smell search uses.
    static constexpr int kUnitLayer = SharedNames::unitLayer;
    static constexpr std::uint32_t kUnitLayerMask = 1u << kUnitLayer;
    /// Radius of the smell search.
    static constexpr float kSmellRadius = 3.0f;

private:
    engine::Rigidbody* Body() const;
    void SetAnimationActive(bool value) const;
};

}  // namespace petri
