// What a contact between two units (or a unit and a spore) does: an attack on a unit of
// another design that carries the hunted signal, a message within the design, or mating.
// The movement component hands every contact here, with this unit as the actor.

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "organism/UnitSpore.h"
#include "simulation/GameManager.h"

namespace petri {

using engine::GameObject;
using engine::Tweens;
using engine::Vec3;

namespace {

// While one of these tweens runs, the body has already been through Capture, so the motion comes
// from the tween and not from physics.
constexpr float kInfectSeconds = 0.5f;
constexpr float kEngulfUnitSeconds = 1.0f;
constexpr float kEngulfSporeSeconds = 0.3f;

// The engulfing rule for a prey with at least twice the hunter's energy: the hunter only
// drains it. Returns true when that happened (and nothing else may).
bool DrainedInstead(float hunterEnergy, float& preyEnergy) {
    // With a hunter at 40, a prey at 100 gives 60 / 100 = 0.6 and is drained to 60, while a prey
    // at 70 gives 30 / 70 = 0.43 and is left for the caller to engulf. The hunter's energy comes
    // in by value, so draining gains it nothing.
    if (preyEnergy > hunterEnergy && (preyEnergy - hunterEnergy) / preyEnergy >= 0.5f) {
        preyEnergy -= hunterEnergy;
        return true;
    }
    return false;
}

}  // namespace

bool MicroBehaviour::ImmunityResists(float immunity) {
    // The integer draw excludes its upper bound. Immunity 30 beats the draws 0 to 29, a 30 %
    // chance; 0 never resists, and anything above 99 always does.
    return immunity > static_cast<float>(engine::Random::Range(0, 100));
}

void MicroBehaviour::Capture(GameObject& object) {
    // With every collider of the object off, a carried body can't start further contacts while its
    // tween runs.
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        // Kinematic, so that forces and collisions don't compete with the tween that now moves the
        // body.
        body->SetIsKinematic(true);
    }
}

// ---- decision ----

void MicroBehaviour::HandleTouchEvent(MicroBehaviour* OtherMB) {
    if (!OtherMB || OtherMB == this) return;
    const UnitProperty& a = unitProperty;
    const UnitProperty& b = OtherMB->unitProperty;
    // A unit that is dying or giving birth neither acts nor is acted on. Reproduce relies on this:
    // once the actor has set endLife, the same pair reported from the other side stops here.
    if (a.dead || a.endLife || b.dead || b.endLife) return;
    // At most one action runs per call. An attack needs different ids and the other two need equal
    // ids, so only the order of the last two matters: an infected unit that speaks takes a message
    // instead of mating.
    if (CheckAttack(OtherMB)) {
        Invade(OtherMB);
    } else if (CheckCommunication(OtherMB)) {
        ReceiveMessage(OtherMB);
    } else if (CheckReproduce(OtherMB)) {
        Reproduce(this, OtherMB);
    }
}

bool MicroBehaviour::CheckAttack(MicroBehaviour* otherMB) const {
    if (!otherMB) return false;
    return otherMB->unitProperty.id != unitProperty.id &&
           otherMB->unitProperty.smellType == unitProperty.huntType;
}

bool MicroBehaviour::CheckCommunication(MicroBehaviour* otherMB) const {
    if (!otherMB) return false;
    // Only the actor's own flags count here, and the actor is then the one that receives.
    return unitProperty.speak && unitProperty.infected &&
           otherMB->unitProperty.id == unitProperty.id;
}

bool MicroBehaviour::CheckReproduce(MicroBehaviour* otherMB) const {
    if (!otherMB) return false;
    // The population limit is tested here and not again in Reproduce, so a direct call to
    // Reproduce bypasses it.
    return otherMB->unitProperty.id == unitProperty.id &&
           unitProperty.splitType == Reproduction::Recombination && unitProperty.maturity &&
           otherMB->unitProperty.maturity && DataCenter::population < DataCenter::maxUnitCount;
}

// ---- attacks ----

void MicroBehaviour::Invade(MicroBehaviour* otherMB) {
    if (!otherMB) return;
    UnitProperty& b = otherMB->unitProperty;
    switch (unitProperty.attackType) {
        case Interaction::Destruction:
            // Destruction and Toxin draw immunity here. GetHost and EngulfUnit make their own
            // draw, so adding one for those cases would let the target resist twice.
            if (!ImmunityResists(b.immunity)) GetKilled(otherMB);
            break;
        case Interaction::Toxin:
            if (!ImmunityResists(b.immunity))
                otherMB->GetPoisoning(otherMB, unitProperty.poisoningPoint,
                                      unitProperty.poisoningTime);
            break;
        case Interaction::DNADamage:
            if (unitProperty.type == UnitType::Virus && b.type != UnitType::Virus &&
                !unitProperty.isHost)
                GetHost(otherMB);
            break;
        case Interaction::Opsonin:
            b.smellType = unitProperty.huntType;
            break;
        case Interaction::Phagocytosis:
            if (unitProperty.size > b.size) EngulfUnit(otherMB);
            break;
        case Interaction::None:
            break;
    }
}

void MicroBehaviour::GetKilled(MicroBehaviour* otherUnitMB) {
    if (!otherUnitMB) return;
    float& hp = otherUnitMB->unitProperty.healthPoint;
    // Health stops at zero: 5 points hit by an attack of 8 leave 0, not -3.
    hp = std::max(hp - unitProperty.attackPoint, 0.0f);
    otherUnitMB->Mark(MarkKind::Attack);
    if (GameManager* gm = GameManager::Instance)
        gm->CreateAttackEffect(microUnit.Get(), otherUnitMB->microUnit.Get());
}

void MicroBehaviour::GetPoisoning(MicroBehaviour* otherUnitMB, float toxicVal, float toxicTime) {
    if (!otherUnitMB) return;
    // Doses queue up and act one after another.
    otherUnitMB->toxicValueList.push_back(toxicVal);
    // Both lists must grow together, because one index (toxicIndex) selects the value and the
    // duration of a dose.
    otherUnitMB->toxicTimeList.push_back(toxicTime);
    // This flag also opens CheckCommunication, so a poisoned unit that speaks starts taking
    // messages from its own design.
    otherUnitMB->unitProperty.infected = true;
    otherUnitMB->PoisoningColor();
    otherUnitMB->Mark(MarkKind::Poison);
}

void MicroBehaviour::GetHost(MicroBehaviour* otherMB) {
    if (!otherMB) return;
    // Drawn before anything is changed, so a virus that is resisted stays free and can try again
    // at a later contact.
    if (ImmunityResists(otherMB->unitProperty.immunity)) return;
    otherMB->unitProperty.infected = true;
    otherMB->unitProperty.isHost = true;
    // The host keeps its own copy of the record, as the virus object dies when the shrink ends. A
    // second infection overwrites it, just as carriedLineage is replaced below.
    otherMB->otherProperty = unitProperty;
    if (GameManager* gm = GameManager::Instance) {
        // The host keeps the virus's line alive until it releases the virus's offspring.
        gm->lineage.Release(otherMB->carriedLineage);
        gm->lineage.Hold(lineageId);
    }
    otherMB->carriedLineage = lineageId;
    otherMB->PoisoningColor();
    otherMB->Mark(MarkKind::Infect);
    // The virus captures itself, not the host: it can't infect anyone else during the half second
    // it needs to shrink.
    Capture(GetGameObject());
    // One of eight gene groups changes with equal chance. The first group stands for eleven
    // traits, so a given trait is hit once in 88 infections on average.
    otherMB->GetGeneChange();

    // The virus slips into its host while it shrinks away.
    engine::Transform& transform = GetTransform();
    // The host's position is read once, so the virus heads for where the host was at contact, even
    // if the host swims on.
    Tweens::LocalMove(transform, otherMB->GetTransform().LocalPosition(), kInfectSeconds);
    // The callback holds a handle because the unit may be gone before the tween ends; Get() then
    // gives null and nothing happens.
    engine::Handle<MicroBehaviour> self(this);
    Tweens::Scale(transform, Vec3(0.0f), kInfectSeconds).OnComplete([self] {
        if (MicroBehaviour* virus = self.Get()) virus->Die();
    });
}

void MicroBehaviour::EngulfUnit(MicroBehaviour* otherMB) {
    if (!otherMB) return;
    UnitProperty& b = otherMB->unitProperty;
    if (!(unitProperty.size > b.size)) return;
    // Draining comes before the immunity draw, so an energy-rich prey loses energy however immune
    // it is.
    if (DrainedInstead(unitProperty.energy, b.energy)) return;
    if (ImmunityResists(b.immunity)) return;
    unitProperty.energy += b.energy;

    otherMB->Mark(MarkKind::Engulf);
    GameObject& prey = otherMB->GetGameObject();
    Capture(prey);
    // As a child of the hunter, the prey is drawn to local zero, the hunter's centre, and follows
    // it wherever it swims.
    prey.GetTransform().SetParent(&GetTransform(), true);
    engine::Handle<MicroBehaviour> victim(otherMB);
    Tweens::LocalMove(prey.GetTransform(), Vec3(0.0f), kEngulfUnitSeconds).OnComplete([victim] {
        if (MicroBehaviour* mb = victim.Get()) mb->Die();
    });
    if (GameManager* gm = GameManager::Instance)
        gm->CreateEngulEffect(microUnit.Get(), otherMB->microUnit.Get());
}

void MicroBehaviour::EngulfSpore(UnitSpore* otherUS) {
    if (!otherUS) return;
    UnitProperty& s = otherUS->unitProperty;
    // CheckAttack takes only units, so its design and signal tests are repeated here for spores,
    // together with the strict size rule: equal sizes don't engulf.
    if (s.id == unitProperty.id || s.smellType != unitProperty.huntType ||
        !(unitProperty.size > s.size))
        return;
    if (DrainedInstead(unitProperty.energy, s.energy)) return;
    if (ImmunityResists(s.immunity)) return;
    unitProperty.energy += s.energy;

    GameObject& spore = otherUS->GetGameObject();
    Capture(spore);
    spore.GetTransform().SetParent(&GetTransform(), true);
    engine::Handle<UnitSpore> victim(otherUS);
    Tweens::LocalMove(spore.GetTransform(), Vec3(0.0f), kEngulfSporeSeconds).OnComplete([victim] {
        if (UnitSpore* us = victim.Get()) us->Die();
    });
    if (GameManager* gm = GameManager::Instance)
        gm->CreateEngulEffect(microUnit.Get(), microUnit.Get());
}

// ---- messages and mating ----

void MicroBehaviour::ReceiveMessage(MicroBehaviour* otherMB) {
    if (!otherMB) return;
    MicroUnit* mu = microUnit.Get();
    switch (otherMB->unitProperty.messageType) {
        case Messaging::Acceleration:
            if (mu) mu->SetVelocityLength(unitProperty.maxSpeed);
            break;
        case Messaging::Alternation:
            // The draw starts from the sender's signal, not the receiver's own. From value 2 of 5
            // it gives 0 or 1 half the time, otherwise 3 or 4.
            unitProperty.smellType = static_cast<UnitSignal>(NeighbourDraw(
                static_cast<int>(otherMB->unitProperty.smellType), EnumCount<UnitSignal>()));
            break;
        case Messaging::Deterrent:
            if (mu) {
                if (engine::Rigidbody* body = mu->rigid.Get()) body->SetVelocity(Vec3(0.0f));
            }
            break;
        case Messaging::Pyroptosis:
            // The sender's energy is taken over before its Die call.
            unitProperty.energy += otherMB->unitProperty.energy;
            otherMB->Die();
            break;
        case Messaging::Stimulation:
            // Repeated messages compound: a maturity age of 40 becomes 20, then 10.
            unitProperty.maturityAge *= 0.5f;
            break;
        case Messaging::None:
            break;
    }
}

void MicroBehaviour::Reproduce(MicroBehaviour* currentMB, MicroBehaviour* otherMB) {
    if (!currentMB || !otherMB) return;
    UnitProperty& a = currentMB->unitProperty;
    const UnitProperty& b = otherMB->unitProperty;
    // The second test is drawn only when the first fails.
    if (!currentMB->CheckBirthRate(a.energy) && !currentMB->CheckBirthRate(b.energy)) return;
    // Only the older partner (or either of two of equal age) mates.
    if (a.age < b.age) return;
    if (a.endLife) return;
    a.endLife = true;
    // Set on both parents before their Die calls, so that neither departure is marked as a death.
    currentMB->leavesByBirth = otherMB->leavesByBirth = true;
    const Vec3 birthPlace =
        (currentMB->GetTransform().LocalPosition() + otherMB->GetTransform().LocalPosition()) *
        0.5f;
    // The birth must come before the Die calls, while both parents still hold their records and
    // lineage ids; an id is 0 once its unit has left the book.
    if (GameManager* gm = GameManager::Instance)
        gm->CreateUnit(a.splitType, a, birthPlace,
                       {currentMB->lineageId, otherMB->lineageId});
    otherMB->Die();
    currentMB->Die();
}

}  // namespace petri
