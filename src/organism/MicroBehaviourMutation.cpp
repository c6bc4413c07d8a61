// Mutation and inheritance: how an offspring record is derived from its parent's, how two
// spore parents' records merge, and how a virus rewrites one gene of its host. Every
// counted draw feeds the per-design mutation statistics of the run.

#include <array>

#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "organism/MicroBehaviour.h"

namespace petri {

using engine::Random;

namespace {

// The eleven inheritable traits in the order they are processed and, where one is picked
// at random, the order of the candidates. "healthPoint" and "energy" read and write the
// initial values of the record.
struct Trait {
    float UnitProperty::*field;
    float min;
    float max;
};

constexpr std::array<Trait, 11> kTraits{{
    {&UnitProperty::initialHealthPoint, DataCenter::minHealthPoint, DataCenter::maxHealthPoint},
    {&UnitProperty::initialEnergy, DataCenter::minEnergy, DataCenter::maxEnergy},
    {&UnitProperty::attackPoint, DataCenter::minAttackPoint, DataCenter::maxAttackPoint},
    {&UnitProperty::poisoningPoint, DataCenter::minPoisoningPoint, DataCenter::maxPoisoningPoint},
    {&UnitProperty::poisoningTime, DataCenter::minPoisoningTime, DataCenter::maxPoisoningTime},
    {&UnitProperty::immunity, DataCenter::minImmunity, DataCenter::maxImmunity},
    {&UnitProperty::size, DataCenter::minUnitSize, DataCenter::maxUnitSize},
    {&UnitProperty::metabolism, DataCenter::minMetabolism, DataCenter::maxMetabolism},
    {&UnitProperty::weakness, DataCenter::minWeakness, DataCenter::maxWeakness},
    {&UnitProperty::maxSpeed, DataCenter::minSpeed, DataCenter::maxSpeed},
    {&UnitProperty::maturityAge, DataCenter::minMaturityAge, DataCenter::maxMaturityAge},
}};

// The neighbour draw over every value of the enumeration, in ascending numeric order.
template <class E>
E Neighbour(E value) {
    return static_cast<E>(MicroBehaviour::NeighbourDraw(static_cast<int>(value), EnumCount<E>()));
}

// A random member of the list; each merged field draws its own.
const UnitProperty& Pick(const std::vector<UnitProperty>& list) {
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

bool MicroBehaviour::CheckMutation() {
    DataCenter::mutationCount += 1;
    if (!(Random::Range(0.0f, 100.0f) < mutationRate)) return false;
    DataCenter::mutationSuccessCount += 1;
    DataCenter::TypeMutationCount[tempID] += 1;
    return true;
}

float MicroBehaviour::ProcessMutationValue(float val, float min, float max) {
    if (!CheckMutation()) return val + val * Random::Range(-0.1f, 0.1f);
    return ForceMutationValue(val, min, max);
}

float MicroBehaviour::ForceMutationValue(float val, float min, float max) {
    if (Random::Range(0.0f, 1.0f) < 0.5f) return Random::Range(min, val);
    return Random::Range(val, max);
}

int MicroBehaviour::NeighbourDraw(int value, int count) {
    if (count <= 1) return 0;
    const int i = (value >= 0 && value < count) ? value : 0;
    // The coin is thrown only when there is a value above this one.
    if (i == count - 1 || Random::Range(0.0f, 1.0f) < 0.5f) return Random::Range(0, i);
    return Random::Range(i + 1, count);
}

UnitProperty MicroBehaviour::StartMutationProperty(const UnitProperty& parentUP) {
    tempID = parentUP.id.value_or(std::string());

    std::array<float, kTraits.size()> mutated{};
    for (std::size_t t = 0; t < kTraits.size(); ++t)
        mutated[t] =
            ProcessMutationValue(parentUP.*kTraits[t].field, kTraits[t].min, kTraits[t].max);

    const UnitSignal smell = CheckMutation() ? Neighbour(parentUP.smellType) : parentUP.smellType;
    const UnitSignal hunt = CheckMutation() ? Neighbour(parentUP.huntType) : parentUP.huntType;
    if (auto it = DataCenter::unitSignalColor.find(smell); it != DataCenter::unitSignalColor.end())
        unitColor = it->second;

    // Everything not listed here (id, name, type, behaviour choices, colour, age, model
    // indexes and the remaining flags) is the parent's.
    UnitProperty child = parentUP;
    for (std::size_t t = 0; t < kTraits.size(); ++t) child.*kTraits[t].field = mutated[t];
    child.smellType = smell;
    child.huntType = hunt;
    child.healthPoint = child.initialHealthPoint;
    child.energy = child.initialEnergy;
    child.endLife = false;
    child.dead = false;
    child.maturity = false;
    child.isHost = false;
    return child;
}

UnitProperty MicroBehaviour::CombinationProperty(const std::vector<UnitProperty>& upList) {
    UnitProperty merged;
    if (upList.empty()) {
        engine::Log::Debug("CombinationProperty: no records to merge");
        return merged;
    }
    // Each field from its own randomly chosen parent, in this fixed order.
    merged.name = Pick(upList).name;
    merged.type = Pick(upList).type;
    merged.id = Pick(upList).id;
    merged.moveType = Pick(upList).moveType;
    merged.smellType = Pick(upList).smellType;
    merged.huntType = Pick(upList).huntType;
    merged.attackType = Pick(upList).attackType;
    merged.messageType = Pick(upList).messageType;
    merged.energyType = Pick(upList).energyType;
    merged.splitType = Pick(upList).splitType;
    merged.unitIndex = Pick(upList).unitIndex;
    merged.modelIndex = Pick(upList).modelIndex;
    merged.modelType = Pick(upList).modelType;
    merged.color = Pick(upList).color;
    merged.size = Pick(upList).size;
    merged.initialHealthPoint = Pick(upList).initialHealthPoint;
    merged.initialEnergy = Pick(upList).initialEnergy;
    merged.healthPoint = Pick(upList).healthPoint;
    merged.energy = Pick(upList).energy;
    merged.attackPoint = Pick(upList).attackPoint;
    merged.poisoningPoint = Pick(upList).poisoningPoint;
    merged.poisoningTime = Pick(upList).poisoningTime;
    merged.immunity = Pick(upList).immunity;
    merged.metabolism = Pick(upList).metabolism;
    merged.weakness = Pick(upList).weakness;
    merged.maturityAge = Pick(upList).maturityAge;
    merged.mutationRate = Pick(upList).mutationRate;
    merged.age = Pick(upList).age;
    merged.maxSpeed = Pick(upList).maxSpeed;
    // Every flag of the merged record starts clear (the default record's values).
    return merged;
}

void MicroBehaviour::GetGeneChange() {
    UnitProperty& up = unitProperty;
    switch (Random::Range(0, 8)) {
        case 0: {
            const Trait& t = kTraits[static_cast<std::size_t>(
                Random::Range(0, static_cast<int>(kTraits.size())))];
            up.*t.field = ForceMutationValue(up.*t.field, t.min, t.max);
            break;
        }
        case 1:
            up.smellType = Neighbour(up.smellType);
            break;
        case 2:
            up.huntType = Neighbour(up.huntType);
            break;
        case 3:
            up.moveType = Neighbour(up.moveType);
            break;
        case 4:
            up.attackType = Neighbour(up.attackType);
            break;
        case 5:
            up.messageType = Neighbour(up.messageType);
            break;
        case 6:
            up.energyType = Neighbour(up.energyType);
            break;
        case 7:
            up.splitType = Neighbour(up.splitType);
            break;
        default:
            break;
    }
}

}  // namespace petri
