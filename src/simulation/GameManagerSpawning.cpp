// The spawning half of the run controller: every unit, spore and burst in the dish is
// made here, and the population counters follow what is made.

#include <cmath>

#include "domain/DataCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "organism/MicroBehaviour.h"
#include "organism/MicroUnit.h"
#include "organism/UnitSpore.h"
#include "simulation/GameManager.h"
#include "simulation/MicroPool.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;

namespace {

// Radius of the sphere around the dish's origin in which a run's first units appear.
constexpr float kInitialSpread = 7.0f;

// Records without an id all share the empty key, so their units are counted together as one
// design.
std::string DesignKey(const UnitProperty& up) { return up.id.value_or(std::string()); }

}  // namespace

bool GameManager::ClearingDish() const {
    return clearedFrame != 0 && clearedFrame == engine::Time::FrameCount();
}

GameObject* GameManager::PlaceUnit(const Vec3& pos) {
    if (ClearingDish()) return nullptr;
    // A unit enters the physics world at the pose it is built with. Built at the
    // template's pose (the dish's centre) and moved after, every unit made in one frame
    // would first overlap every other in the broadphase, pairs that cost memory and a
    // step's work to undo: a full dish's top-up made hundreds of thousands of them.
    return engine::Instantiate(*unitMain, &ground->GetTransform(), pos, engine::Quat(1, 0, 0, 0));
}

namespace {

// The body model of (type, unitIndex), or null (logged) when the type has none. A record
// merged from two spore parents can carry an index from another type's list; it then
// shows the type's first model rather than none.
const engine::Template* ModelTemplate(UnitType type, std::int32_t unitIndex) {
    auto it = DataCenter::unitModelInGame.find(type);
    if (it == DataCenter::unitModelInGame.end() || it->second.empty()) {
        engine::Log::Debug("GameManager: no body models for unit type " + EnumName(type));
        return nullptr;
    }
    const auto& list = it->second;
    // Index 0 is the fallback. In a list of three models, unitIndex 2 gives the third model, while
    // 3 or -1 gives the first.
    std::size_t index = 0;
    if (unitIndex >= 0 && static_cast<std::size_t>(unitIndex) < list.size())
        index = static_cast<std::size_t>(unitIndex);
    return list[index];
}

}  // namespace

// Returns null when the type has no model, and then leaves the unit as it was. On success the body
// is a child of the unit, and MicroBehaviour, if present, keeps a reference to it for later use,
// such as the copy made by SelectUnit.
GameObject* GameManager::AttachModel(GameObject& unit, UnitType type, std::int32_t unitIndex) {
    const engine::Template* model = ModelTemplate(type, unitIndex);
    if (!model) return nullptr;
    GameObject* body = engine::Instantiate(*model, &unit.GetTransform());
    if (!body) return nullptr;
    // With no offset and a scale of 1 the body follows the unit's own transform exactly.
    body->GetTransform().SetLocalPosition(Vec3(0.0f));
    body->GetTransform().SetLocalScale(Vec3(1.0f));
    if (auto* mb = unit.GetComponent<MicroBehaviour>()) mb->SetUnitModel(body);
    return body;
}

GameObject* GameManager::AssembleUnit(const UnitProperty& up, const Vec3& pos) {
    if (!unitMain || !ground) {
        engine::Log::Debug("GameManager: the unit template or the dish is missing");
        return nullptr;
    }
    // A unit without a body would live unseen by the player: it is not built at all (a
    // unit made and then destroyed would take itself off counters it never joined).
    if (!ModelTemplate(up.type, up.unitIndex)) return nullptr;
    GameObject* unit = PlaceUnit(pos);
    if (!unit) return nullptr;
    AttachModel(*unit, up.type, up.unitIndex);
    if (auto* mb = unit->GetComponent<MicroBehaviour>()) mb->SetUnitProperty(up);
    return unit;
}

void GameManager::FinishUnit(GameObject& unit, const LineageParents* parents) {
    SortUnitType(unit);
    const bool initial = parents == nullptr;
    if (auto* mb = unit.GetComponent<MicroBehaviour>()) {
        mb->InitialUnit();
        mb->countedInRun = true;
        stats.NoteCreated(DesignKey(mb->unitProperty), initial);
        // A mutant keeps its design's ring, whatever its smell signal becomes.
        if (const engine::Color* identity = IdentityColor(mb->unitProperty.id))
            mb->ShowIdentityRing(*identity);
        // The record as the unit starts its life with it (health, energy and age set).
        mb->lineageId = parents ? lineage.Birth(*parents, mb->unitProperty, currentTime)
                                : lineage.Place(mb->unitProperty, 0.0f);
        if (parents)
            MarkEvent(MarkKind::Birth, unit.GetTransform().LocalPosition(), mb->unitProperty.size);
    } else if (initial) {
        ++stats.initialUnits;
    } else {
        ++stats.births;
    }
    DataCenter::population += 1;
}

const engine::Color* GameManager::IdentityColor(const std::optional<std::string>& id) const {
    for (std::size_t i = 0; i < selectedUP.size() && i < identityColors.size(); ++i)
        if (selectedUP[i].id == id) return &identityColors[i];
    return nullptr;
}

void GameManager::NoteSwitchedOff(const MicroBehaviour& mb) {
    const std::uint64_t key = (static_cast<std::uint64_t>(mb.Slot()) << 32) | mb.Generation();
    stats.NoteSwitchedOff(DesignKey(mb.unitProperty), key);
}

void GameManager::CreateInitialUnits() {
    std::vector<std::string> keys = DataCenter::SelectedUnitProperty.Keys();
    startedWithoutRoom = false;
    if (keys.empty()) return;
    const int perDesign =
        static_cast<int>(DataCenter::maxUnitCount * 0.5f / static_cast<float>(keys.size()));
    startedWithoutRoom = perDesign == 0;
    for (const std::string& key : keys) {
        for (int i = 0; i < perDesign; ++i) {
            const UnitProperty* design = DataCenter::SelectedUnitProperty.Find(key);
            if (!design) break;
            UnitProperty up = *design;
            // The spread is drawn first so that the unit is built where it appears.
            const int a = engine::Random::Range(-10, 10);
            const int b = engine::Random::Range(-5, 5);
            const float c = engine::Random::Range(-0.01f, 0.01f);
            const float d = engine::Random::Range(-1.0f, 1.0f);
            const Vec3 place = engine::Random::InsideUnitSphere() * kInitialSpread;
            GameObject* unit = AssembleUnit(up, place);
            if (!unit) {
                // One unit that cannot be built costs only itself, not the rest of the run.
                engine::Log::Debug("GameManager: a unit of design " + key + " could not be built");
                continue;
            }
            up.size += c;
            up.initialHealthPoint += static_cast<float>(a);
            up.initialEnergy += static_cast<float>(b);
            up.maturityAge += d;
            if (auto* mb = unit->GetComponent<MicroBehaviour>()) mb->SetUnitProperty(up);
            FinishUnit(*unit, nullptr);
        }
    }
}

void GameManager::CreateUnit(Reproduction st, UnitProperty currentUP, const Vec3& pos,
                             LineageParents parents) {
    stats.NoteBirth(engine::Time::FrameCount(), pos);
    int attempts = 0;
    bool spores = false;
    switch (st) {
        case Reproduction::BinaryFission:
            attempts = 2;
            break;
        case Reproduction::Recombination:
            attempts = 1;
            break;
        case Reproduction::Stanieria:
        case Reproduction::ViralReplication:
            attempts = engine::Random::Range(2, 5);
            break;
        case Reproduction::Meiosis:
            spores = true;
            break;
        default:
            return;  // a mode read from a damaged file: nothing to make
    }
    if (spores) {
        MakeSpore(currentUP, true, pos, parents.first);
        MakeSpore(currentUP, false, pos, parents.first);
        return;
    }
    for (int i = 0; i < attempts; ++i) {
        if (DataCenter::population + 1 > DataCenter::maxUnitCount) continue;
        if (!unitMain || !ground) return;
        GameObject* unit = PlaceUnit(pos);
        if (!unit) return;
        auto* mb = unit->GetComponent<MicroBehaviour>();
        if (mb) mb->SetUnitProperty(mb->StartMutationProperty(currentUP));
        AttachModel(*unit, currentUP.type, currentUP.unitIndex);
        FinishUnit(*unit, &parents);
    }
}

void GameManager::MakeSpore(const UnitProperty& up, bool sex, const Vec3& pos, LineageId parent) {
    if (!unitSpore || !ground) {
        engine::Log::Debug("GameManager: the spore template or the dish is missing");
        return;
    }
    if (ClearingDish()) return;
    GameObject* spore =
        engine::Instantiate(*unitSpore, &ground->GetTransform(), pos, engine::Quat(1, 0, 0, 0));
    if (!spore) return;
    UnitProperty record = up;
    record.sex = sex;
    record.initialized = false;
    if (auto* us = spore->GetComponent<UnitSpore>()) {
        us->SetUnitProperty(record);
        // The spore keeps its parent's line until it fuses or is lost.
        us->lineageId = parent;
        lineage.Hold(parent);
        us->InitialUnit();
    }
    ++stats.sporesReleased;
}

void GameManager::CreateUnitBySpore(const std::vector<UnitProperty>& upList, const Vec3& pos,
                                    LineageParents parents) {
    ++stats.sporesFused;
    if (DataCenter::population + 1 > DataCenter::maxUnitCount) return;
    if (!unitMain || !ground || upList.empty()) return;
    GameObject* unit = PlaceUnit(pos);
    if (!unit) return;
    auto* mb = unit->GetComponent<MicroBehaviour>();
    UnitProperty combined = mb ? mb->CombinationProperty(upList) : upList.front();
    AttachModel(*unit, combined.type, combined.unitIndex);
    if (mb) mb->SetUnitProperty(mb->StartMutationProperty(combined));
    FinishUnit(*unit, &parents);
    CreateSporeEffect(*unit);
}

// Counts the unit under its design key. The first unit of a design opens the entry and adds the
// key to typeCountOrder; later ones raise the count until it reaches maxUnitCount, where it stays.
void GameManager::SortUnitType(GameObject& go) {
    auto* mb = go.GetComponent<MicroBehaviour>();
    if (!mb) return;
    const std::string key = DesignKey(mb->unitProperty);
    auto it = DataCenter::TypeCount.find(key);
    if (it == DataCenter::TypeCount.end()) {
        DataCenter::TypeCount[key] = 1;
        NoteDesign(key);
    } else if (it->second < DataCenter::maxUnitCount) {
        it->second += 1;
    }
}

// Keeps the ids in order of first appearance without duplicates, by a linear search before the
// append.
void GameManager::NoteDesign(const std::string& id) {
    for (const auto& known : typeCountOrder)
        if (known == id) return;
    typeCountOrder.push_back(id);
}

// ---- marks ----

void GameManager::MarkEvent(MarkKind kind, const Vec3& pos, float size) {
    if (EventMarks* marks = eventMarks.Get()) marks->Show(kind, pos, size);
}

// ---- bursts ----

void GameManager::PlayBurst(GameObject& burst, const Vec3& scale, const Vec3& pos) {
    // The parent is set first, so that the local scale and position below are relative to
    // effectRoot.
    if (effectRoot) burst.GetTransform().SetParent(&effectRoot->GetTransform(), false);
    burst.GetTransform().SetLocalScale(scale);
    burst.GetTransform().SetLocalPosition(pos);
    // A reused burst still has the place and scale of its last use, so it is shown only after both
    // are replaced.
    burst.SetActive(true);
    if (effectAudio) {
        // Using the result as an index relies on Range leaving out its upper bound for integers.
        effectAudio->SetPitch(pitch[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(pitch.size())))]);
        if (effectClip) effectAudio->PlayOneShot(effectClip);
    }
}

// Puts the burst midway between the two cells at their summed scale: cells of scale 1 and 2 at x =
// 0 and x = 4 give a burst of scale 3 at x = 2.
void GameManager::CreateEngulEffect(MicroUnit* cell1, MicroUnit* cell2) {
    if (!cell1 || !cell2 || !MicroPool::Instance) return;
    GameObject* burst = MicroPool::Instance->GetEffectEngulf(effectEngulf);
    if (!burst) return;
    const auto& t1 = cell1->GetTransform();
    const auto& t2 = cell2->GetTransform();
    PlayBurst(*burst, t1.LocalScale() + t2.LocalScale(),
              (t1.LocalPosition() + t2.LocalPosition()) * 0.5f);
}

// Placed like the engulf burst but drawn from the attack queue. Neither of the two waits for the
// sound to end, unlike the death and spore bursts.
void GameManager::CreateAttackEffect(MicroUnit* cell1, MicroUnit* cell2) {
    if (!cell1 || !cell2 || !MicroPool::Instance) return;
    GameObject* burst = MicroPool::Instance->GetEffectAttack(effectAttack);
    if (!burst) return;
    const auto& t1 = cell1->GetTransform();
    const auto& t2 = cell2->GetTransform();
    PlayBurst(*burst, t1.LocalScale() + t2.LocalScale(),
              (t1.LocalPosition() + t2.LocalPosition()) * 0.5f);
}

void GameManager::CreateDieEffect(MicroUnit* cell1) {
    if (!cell1 || !MicroPool::Instance) return;
    // Deaths come in waves; one puff per burst sound keeps the dish and the ears calm.
    if (effectAudio && effectAudio->IsPlaying()) return;
    GameObject* burst = MicroPool::Instance->GetEffectDie(effectDie);
    if (!burst) return;
    const auto& t = cell1->GetTransform();
    PlayBurst(*burst, t.LocalScale() * 3.0f, t.LocalPosition());
}

void GameManager::CreateSporeEffect(GameObject& go) {
    if (!MicroPool::Instance) return;
    // The same limit as for deaths: the unit still exists and is counted, only its burst is left
    // out.
    if (effectAudio && effectAudio->IsPlaying()) return;
    auto* mb = go.GetComponent<MicroBehaviour>();
    if (!mb) return;
    GameObject* burst = MicroPool::Instance->GetEffectDie(effectDie);
    if (!burst) return;
    // The new unit is still growing in, so its record's size stands for its scale.
    PlayBurst(*burst, Vec3(mb->unitProperty.size * 3.0f), go.GetTransform().LocalPosition());
}

}  // namespace petri
