// Movement of one unit: pause freezing, steering by moveType, hunting by smell, and the
// routing of the unit object's contacts and trigger volumes to its organism.

#include "domain/SharedNames.h"
#include "organism/MicroUnit.h"

#include <algorithm>
#include <string_view>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "organism/MicroBehaviour.h"
#include "organism/PauseFreeze.h"
#include "organism/UnitItem.h"
#include "organism/UnitSpore.h"
#include "simulation/MicroEnv.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;

namespace {

// Names of the dish's own objects that are never contact partners.
constexpr std::string_view kWall = SharedNames::Wall;
constexpr std::string_view kSafeArea = SharedNames::SafeArea;
constexpr std::string_view kLightSphere = SharedNames::LightSphere;
// The cleaning zone and the dark sphere are matched only in the trigger hooks. OnCollisionEnter
// excludes the wall, the safe area and the light sphere by name.
constexpr std::string_view kDarkSphere = SharedNames::DarkSphere;
constexpr std::string_view kClean = SharedNames::Clean;

// Speed at which a Dark unit is thrown back out of the lit zone, and how fast it slows
// back to its top speed afterwards (units per second, per second).
constexpr float kThrowBackSpeed = 6.0f;
// With a top speed of 2, a unit thrown back at 6 has 4 to lose and is back at its top speed after
// about 0.57 s.
constexpr float kThrowBackSlowing = 7.0f;

// Matches the tag anywhere in the name, so a spore object may carry a prefix or suffix around it.
bool IsSporeName(std::string_view name) { return name.find(UnitSpore::kNameTag) != name.npos; }

}  // namespace

// A reference wired beforehand is kept; the lookup only fills an empty one.
void MicroUnit::Awake() {
    if (microBehaviour.IsEmpty()) microBehaviour = GetGameObject().GetComponent<MicroBehaviour>();
}

engine::Rigidbody* MicroUnit::Body() const { return rigid.Get(); }

// Returns the unit to a fresh state each time it is enabled. huntTarget may still hold an old
// prey, which does no harm because HuntBySmell reads it only while getHuntTarget is set. The upper
// bound of the draw is exclusive, giving periods of 30 to 59 frames.
void MicroUnit::OnEnable() {
    rigid = GetGameObject().GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = Body();
    if (body) body->SetIsKinematic(false);
    getHuntTarget = false;
    inLight = false;
    pause = true;
    frameOff = engine::Random::Range(30, 60);
    if (body) body->SetUseGravity(true);
}

// A smaller reset than OnEnable: inLight, the search period and the body's kinematic and gravity
// settings stay as they are.
void MicroUnit::ResetUnit() {
    rigid = GetGameObject().GetComponent<engine::Rigidbody>();
    getHuntTarget = false;
    pause = true;
}

float MicroUnit::GetVelocityLength() const {
    engine::Rigidbody* body = Body();
    return body ? glm::length(body->GetVelocity()) : 0.0f;
}

void MicroUnit::SetVelocityLength(float velocityMultiply) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    // Only the direction of the old velocity survives. A velocity of (3, 0, 4) with a multiplier
    // of 2 becomes (1.2, 0, 1.6), and a negative multiplier would turn the unit round.
    body->SetVelocity(engine::SafeNormalize(body->GetVelocity()) * velocityMultiply);
}

void MicroUnit::SetVelocityLength(const Vec3& current, float velocityMultiply) {
    engine::Rigidbody* body = Body();
    if (!body) return;
    body->SetVelocity(engine::SafeNormalize(current) * velocityMultiply);
}

Vec3 MicroUnit::GetVelocity() const {
    engine::Rigidbody* body = Body();
    return body ? body->GetVelocity() : Vec3(0.0f);
}

// Reaches the animation through the organism's current model, and does nothing if the organism,
// the model or its UnitItem is absent. UnitItem itself ignores the call for models that are not
// animated.
void MicroUnit::SetAnimationActive(bool value) const {
    MicroBehaviour* mb = microBehaviour.Get();
    GameObject* model = mb ? mb->GetUnitModel() : nullptr;
    if (UnitItem* item = model ? model->GetComponent<UnitItem>() : nullptr)
        item->SetAnimationActive(value);
}

// ---- per frame ----

void MicroUnit::Update() {
    MicroBehaviour* mb = microBehaviour.Get();
    // Until the organism is initialized the unit neither follows the pause nor steers.
    if (!mb || !mb->initialized) return;
    // FollowGamePause stashes or restores the velocities and reports which step it took. The
    // animation is switched only on the two frames where the state changes. Both frozen cases
    // return before MoveUnit, which would otherwise push a body that is meant to be at rest; a
    // resumed unit steers again in the same frame.
    switch (FollowGamePause(Body(), pause, velocityBeforePause, angularVelocityBeforePause)) {
        case PauseStep::JustFrozen:
            SetAnimationActive(false);
            return;
        case PauseStep::Frozen:
            return;
        case PauseStep::Resumed:
            SetAnimationActive(true);
            break;
        case PauseStep::Running:
            break;
    }
    MoveUnit();
}

// Picks a target by moveType and pushes the body towards it with a force of size maxSpeed. Biology
// units go to HuntBySmell instead, Dark units are only slowed, and other types are left to drift.
void MicroUnit::MoveUnit() {
    MicroBehaviour* mb = microBehaviour.Get();
    engine::Rigidbody* body = Body();
    if (!mb || !body) return;
    // Read the organism's live record in place: steering only looks at two of its fields,
    // and copying the whole record (names, lists) for every unit every frame cost more
    // than the steering itself.
    const UnitProperty& up = mb->unitProperty;
    if (up.moveType == UnitMoveType::Biology) {
        HuntBySmell();
        return;
    }
    const Vec3 start = body->GetVelocity();
    const float maxSpeed = up.maxSpeed;
    MicroEnv* env = MicroEnv::Instance;
    bool seek = false;
    Vec3 target(0.0f);
    switch (up.moveType) {
        case UnitMoveType::Light:
            // The light must be on and the environment present. Otherwise seek stays false and the
            // unit keeps its velocity, without even the speed cap; chemistry and heat work the
            // same way.
            if (DataCenter::getLight && env) {
                target = env->GetLightRangePos();
                seek = true;
            }
            break;
        case UnitMoveType::Chemistry:
            if (DataCenter::getChemical && env) {
                target = env->GetChemistryRangePos();
                seek = true;
            }
            break;
        case UnitMoveType::Heat:
            if (DataCenter::getHeat && env) {
                target = env->GetHeatRangePos();
                seek = true;
            }
            break;
        case UnitMoveType::Dark: {
            // Inside the lit zone the thrown-back unit keeps its full speed so that it gets out;
            // the slowing starts once OnTriggerExit clears inLight.
            if (inLight) break;
            const float s = glm::length(start);
            if (s > maxSpeed) {
                const float dt = engine::Time::DeltaTime();
                // The slowing is scaled by frame time and stops exactly at maxSpeed. From 6 with a
                // frame of 0.02 s the speed falls to 5.86.
                body->SetVelocity(engine::SafeNormalize(start) *
                                  std::max(s - kThrowBackSlowing * dt, maxSpeed));
            }
            break;
        }
        default:
            break;
    }
    if (!seek) return;
    // The unit's position is local, so the target has to be given in that same space for the
    // difference to point the right way.
    const Vec3 toTarget = target - GetTransform().LocalPosition();
    body->AddForce(engine::SafeNormalize(toTarget) * maxSpeed);
    // The cap tests the velocity read before this frame's force and keeps its direction, changing
    // only its length.
    if (glm::length(start) > maxSpeed) body->SetVelocity(engine::SafeNormalize(start) * maxSpeed);
}

// Works in two states: with a prey it chases, without one it searches on the frames divisible by
// frameOff. A period of 45, for example, searches on frames 45, 90 and so on. A frameOff of zero
// or less disables the search and also keeps the modulo from dividing by zero.
void MicroUnit::HuntBySmell() {
    MicroBehaviour* mb = microBehaviour.Get();
    engine::Rigidbody* body = Body();
    if (!mb || !body) return;
    const float maxSpeed = mb->unitProperty.maxSpeed;
    if (getHuntTarget) {
        GameObject* prey = huntTarget.Get();
        // The handle comes back empty once the prey object is gone. The chase then ends, and
        // searching starts again on a later frame.
        if (!prey) {
            getHuntTarget = false;
            return;
        }
        const Vec3 v = body->GetVelocity();
        // A frame over the limit is spent on capping the speed alone; the pull towards the prey
        // resumes when the speed is back within maxSpeed.
        if (glm::length(v) > maxSpeed) {
            body->SetVelocity(engine::SafeNormalize(v) * maxSpeed);
        } else {
            const Vec3 toPrey =
                prey->GetTransform().LocalPosition() - GetTransform().LocalPosition();
            body->AddForce(engine::SafeNormalize(toPrey) * maxSpeed);
        }
        return;
    }
    // Searching units spread their queries over frames by their own period.
    if (frameOff <= 0 || engine::Time::FrameCount() % static_cast<std::uint64_t>(frameOff) != 0)
        return;
    // Cleared before the query, so an early return below cannot leave hits of an older search
    // behind.
    cols.clear();
    const auto hits =
        engine::Physics::OverlapSphere(GetTransform().Position(), kSmellRadius, kUnitLayerMask);
    // The query can return the searching unit's own collider, so a single hit is taken to mean
    // that nobody else is near.
    if (hits.size() < 2) return;
    for (engine::Collider* hit : hits) {
        if (!hit) continue;
        cols.emplace_back(hit);
    }
    const UnitSignal hunted = mb->unitProperty.huntType;
    for (engine::Collider* hit : hits) {
        if (!hit) continue;
        GameObject& other = hit->GetGameObject();
        if (other.GetName() == kWall) continue;
        auto* otherMB = other.GetComponent<MicroBehaviour>();
        if (!otherMB) continue;
        // The first match in the order of the query wins, which need not be the nearest one. Smell
        // and distance are not checked again during the chase.
        if (otherMB->unitProperty.smellType == hunted) {
            huntTarget = &other;
            getHuntTarget = true;
            return;
        }
    }
}

// ---- physics events ----

void MicroUnit::OnCollisionEnter(const engine::Collision& collision) {
    MicroBehaviour* mb = microBehaviour.Get();
    GameObject* other = collision.gameObject;
    if (!mb || !other) return;
    const std::string& n = other->GetName();
    const bool spore = IsSporeName(n);
    if (n != kWall && n != kSafeArea && n != kLightSphere && !spore) {
        auto* otherMB = other->GetComponent<MicroBehaviour>();
        if (otherMB && otherMB->initialized && mb->initialized) mb->HandleTouchEvent(otherMB);
    }
    // Only units that attack by phagocytosis take in spores; for the others the contact has no
    // effect here.
    if (spore && mb->unitProperty.attackType == Interaction::Phagocytosis) {
        auto* us = other->GetComponent<UnitSpore>();
        if (us && us->initialized && mb->initialized) mb->EngulfSpore(us);
    }
}

void MicroUnit::OnTriggerEnter(engine::Collider& other) {
    MicroBehaviour* mb = microBehaviour.Get();
    if (!mb) return;
    const std::string& n = other.GetGameObject().GetName();
    if (DataCenter::getLight && mb->unitProperty.moveType == UnitMoveType::Dark &&
        n == kDarkSphere) {
        // The negative factor reverses the direction of travel: a unit entering at (0, 0, 2)
        // leaves at (0, 0, -6). A unit at rest has no direction to reverse and gets no push.
        if (engine::Rigidbody* body = Body())
            body->SetVelocity(engine::SafeNormalize(body->GetVelocity()) * -kThrowBackSpeed);
        inLight = true;
    }
    // The zone kills only while cleaning is switched on at the moment of entry, and a unit already
    // dead is not killed twice.
    if (n == kClean && DataCenter::CleanOn && !mb->unitProperty.dead) mb->Die();
}

// Leaving the safe area is fatal for every moveType. The inLight flag is cleared without asking
// whether the light is still on, so switching it off while a unit is inside cannot leave the flag
// stuck.
void MicroUnit::OnTriggerExit(engine::Collider& other) {
    MicroBehaviour* mb = microBehaviour.Get();
    if (!mb) return;
    const std::string& n = other.GetGameObject().GetName();
    if (n == kSafeArea) mb->Die();
    if (n == kDarkSphere && mb->unitProperty.moveType == UnitMoveType::Dark) inLight = false;
}

}  // namespace petri
