#pragma once
// The organism of one unit in the dish: its live record, its life from grow-in to death,
// the mutation routines that derive offspring records, and what happens when it touches
// another unit or a spore.
//
// One MicroBehaviour sits on every unit object beside its MicroUnit (movement) and a
// rigid body; the body model is a child object carrying a UnitItem. The spawner
// (GameManager) sets the record and the model, then calls InitialUnit().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class GameObject;
class Collider;
class Rigidbody;
}  // namespace petri::engine

namespace petri {

enum class MarkKind : std::uint8_t;
class MicroUnit;
class UnitSpore;
class UnitItem;

class MicroBehaviour : public engine::Component {
    PETRI_COMPONENT_KIND(MicroBehaviour, engine::Component, engine::kind::FirstGameKind)
    // ---- fields, in the order the game's data model names them ----

    /// The sibling movement component; wired on the unit template (found on Awake if not).
    engine::Handle<MicroUnit> microUnit;
    /// Colour of the smell signal as last recorded (mutation and TintColor).
    engine::Color unitColor;
    /// Percent 0..100: the chance of each mutation draw. Set on the unit template.
    float mutationRate = 0.0f;
    /// The body model instance: a child object carrying a UnitItem.
    engine::Handle<engine::GameObject> unitModel;
    /// Design id of the parent record this component last mutated; keys the mutation counts.
    std::string tempID;
    /// For a host only: the record of the virus that infected it.
    UnitProperty otherProperty;
    /// The unit's live record.
    UnitProperty unitProperty;
    /// Energy cost of the current frame.
    float energyRequirement = 0.0f;
    /// Metabolic rate at the current speed, per second.
    float currentMetabolism = 0.0f;
    /// Seconds spent so far in the current poison dose.
    float toxicIntervalTime = 0.0f;
    /// Index of the current poison dose.
    std::int32_t toxicIndex = 0;
    /// Health per second of each queued poison dose, in arrival order.
    std::vector<float> toxicValueList;
    /// Duration in seconds of each queued dose, parallel to toxicValueList.
    std::vector<float> toxicTimeList;
    /// The grow-in has finished; movement and contacts wait for it.
    bool initialized = false;
    /// The spawner counted this unit into the run (population and tallies); its
    /// switch-off is then one death.
    bool countedInRun = false;
    /// Spore timer of a Meiosis unit, seconds. Starting value from the unit template.
    float sporeTime = 0.0f;
    /// The unit's entry in the run's lineage book (0 before it is born or after it left).
    std::uint32_t lineageId = 0;
    /// The ring in the identity colour of the unit's design, a child of the unit object
    /// (null when the template has none). It is turned to face the camera every frame.
    engine::Handle<engine::GameObject> identityRing;
    /// For a host only: the line of the virus inside it, whose offspring it will release.
    std::uint32_t carriedLineage = 0;

    // ---- engine hooks ----
    void Awake() override;
    /// The per-frame life step (metabolism, poison, growth, weakening).
    void Update() override;
    /// Switch-off: takes the unit off the population, the trait sums and its design count.
    void OnDisable() override;

    // ---- life cycle ----
    /// Starts a freshly spawned unit: grow-in tween, counters, colours, start velocity.
    /// Call after unitProperty, unitModel, the position and the TypeCount entry are set.
    void InitialUnit();
    /// Ends the unit: shrink, virus release for a host, destruction 0.5 s later.
    void Die();
    /// One frame of the poison queue.
    void GetToxic();
    /// Energy turnover of one frame; sets speed and animation from the energy fraction.
    void StartMetabolism();
    /// Ageing and the maturity trigger.
    void GrowUp();
    /// Splits a mature unit into its offspring (the unit itself leaves play).
    void ReprodeceSelf();
    /// Releases a pair of spores; the unit lives on.
    void ReleaseSpore();
    /// Random start velocity (length at most maxSpeed) and spin.
    void SetUnitSpeed();
    void SetUnitColor(engine::Color col);
    /// Shows the identity ring in `col`.
    void ShowIdentityRing(const engine::Color& col);
    void SetUnitBehaviour(bool rot, bool playAnim);
    /// Tints the model with the virus colour.
    void PoisoningColor();
    /// Records the signal colour in unitColor and fades the unit's own material to it (1 s).
    void TintColor();
    /// Fades the unit object's own material colour to `col` over 1 s.
    void ChangeColor(engine::Color col);
    /// Re-parents the unit under the dish if it is elsewhere, then deactivates it.
    void DelayDisable();
    /// True when a draw between 0 and 1 is at most ce / maxEnergy.
    bool CheckBirthRate(float ce);

    // ---- accessors ----
    UnitProperty GetUnitProperty() const { return unitProperty; }
    void SetUnitProperty(const UnitProperty& up) { unitProperty = up; }
    void InitialMicroProperty(const UnitProperty& up) { unitProperty = up; }
    UnitProperty GetOtherProperty() const { return otherProperty; }
    void SetOtherProperty(const UnitProperty& up) { otherProperty = up; }
    engine::GameObject* GetUnitModel() const;
    void SetUnitModel(engine::GameObject* model);
    bool IsInitialized() const { return initialized; }
    std::optional<std::string> GetUnitID() const;
    std::optional<std::string> GetUnitName() const;
    UnitType GetUnitType() const;
    UnitSignal GetUnitSignal() const;
    UnitSignal GetUnitTarget() const;
    /// Writes smellType (the name is the game's own; it marks the unit with a signal).
    void GetMark(UnitSignal signal);
    float GetInitialHealthPoint() const;
    float GetInitialEnergy() const;
    /// Clears infected and dead.
    void ResetBehaviour();

    // ---- mutation and inheritance ----
    /// The offspring record of `parentUP`: 13 counted mutation draws, keyed by its id.
    UnitProperty StartMutationProperty(const UnitProperty& parentUP);
    /// A record merged field by field from random members of `upList` (spore parents).
    /// An empty list gives a default record and logs.
    UnitProperty CombinationProperty(const std::vector<UnitProperty>& upList);
    /// A virus rewrites one gene of this host's live record.
    void GetGeneChange();
    /// One counted mutation draw against mutationRate.
    bool CheckMutation();
    /// A trait value after a mutation draw: jittered by up to 10 % or moved towards a bound.
    float ProcessMutationValue(float val, float min, float max);
    /// A trait value moved towards a random bound, without a draw.
    static float ForceMutationValue(float val, float min, float max);
    /// The neighbour draw over an enumeration of `count` values numbered 0..count-1:
    /// a random value below or above `value` (the first value may stay itself).
    static int NeighbourDraw(int value, int count);

    // ---- contacts ----
    /// Decides and runs the contact's action with this unit as the actor.
    void HandleTouchEvent(MicroBehaviour* OtherMB);
    bool CheckAttack(MicroBehaviour* otherMB) const;
    bool CheckCommunication(MicroBehaviour* otherMB) const;
    bool CheckReproduce(MicroBehaviour* otherMB) const;
    /// The attack of this unit's attackType on `otherMB`.
    void Invade(MicroBehaviour* otherMB);
    /// Destruction: this unit damages `otherUnitMB`.
    void GetKilled(MicroBehaviour* otherUnitMB);
    /// Toxin: called on the victim (also passed as `otherUnitMB`); queues one dose.
    void GetPoisoning(MicroBehaviour* otherUnitMB, float toxicVal, float toxicTime);
    /// DNADamage: this virus makes `otherMB` its host.
    void GetHost(MicroBehaviour* otherMB);
    /// Phagocytosis of a unit.
    void EngulfUnit(MicroBehaviour* otherMB);
    /// Phagocytosis of a spore.
    void EngulfSpore(UnitSpore* otherUS);
    /// This unit receives the message of `otherMB`.
    void ReceiveMessage(MicroBehaviour* otherMB);
    void Communicate(MicroBehaviour* otherUnit) { ReceiveMessage(otherUnit); }
    /// Mating of `currentMB` (the actor) with `otherMB`.
    void Reproduce(MicroBehaviour* currentMB, MicroBehaviour* otherMB);

    /// True when a target with `immunity` resists (immunity above a draw from 0 to 99).
    static bool ImmunityResists(float immunity);

private:
    UnitItem* ModelItem() const;
    // A mark in the dish where this unit is.
    void Mark(MarkKind kind);
    // The unit's position in the dish's frame, also while it is carried inside an
    // engulfing unit (its local position is then relative to the engulfer).
    engine::Vec3 DishPosition() const;
    // Switches off a body that is being carried by another unit (engulf, infection).
    static void Capture(engine::GameObject& object);

    // A host releases its virus only once, whatever the number of Die calls.
    bool virusReleased = false;
    // Set when the unit leaves play by giving birth, which is no death to mark.
    bool leavesByBirth = false;
    // Whether its death has been marked already.
    bool deathMarked = false;
    // The model's UnitItem, looked up once per model: the life step uses it every frame.
    mutable engine::Handle<engine::GameObject> itemModel;
    mutable engine::Handle<UnitItem> item;
    // The swim speed last given to that model's animation; below zero when none was.
    float animationSpeedSent = -1.0f;
};

}  // namespace petri
