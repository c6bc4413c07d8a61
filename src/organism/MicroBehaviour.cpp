// One unit's life: the grow-in after spawning, the per-frame metabolism, poison, ageing
// and weakening, reproduction at maturity, death, and the global counters a unit adds to
// when it is set up and takes from when it is switched off.

#include "organism/MicroBehaviour.h"

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "organism/MicroUnit.h"
#include "organism/UnitItem.h"
#include "simulation/GameManager.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::Random;
using engine::Tweens;
using engine::Vec3;

namespace {

constexpr float kGrowInSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kDestroyDelay = 0.5f;
constexpr float kColorFadeSeconds = 1.0f;
// The identity ring's turn in the world: its axis along the camera's line of sight.
const engine::Quat kRingFacing = glm::angleAxis(glm::half_pi<float>(), Vec3(1.0f, 0.0f, 0.0f));

// Whether the unit's energy source is available this frame, so the frame's cost is
// refunded.
bool NutrientAvailable(Nutrient type) {
    switch (type) {
        case Nutrient::Aerobic:
            return DataCenter::OxygenOn;
        case Nutrient::Anaerobic:
            return !DataCenter::OxygenOn;
        case Nutrient::Facultative:
            return true;
        case Nutrient::Thermophiles:
            return DataCenter::getHeat;
        case Nutrient::Phototroph:
            return DataCenter::getLight || DataCenter::SunOn;
    }
    // A value outside the enumeration gets no refund, so such a unit only burns energy.
    return false;
}

void FadeOwnMaterial(GameObject& object, const Color& col) {
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::Material* material = renderer->GetMaterial();
    if (!material) return;
    Tweens::ColorTo(*material, col, kColorFadeSeconds).SetLink(object);
}

}  // namespace

void MicroBehaviour::Awake() {
    // A reference that is already set is kept; the lookup only fills an empty one.
    if (microUnit.IsEmpty()) microUnit = GetGameObject().GetComponent<MicroUnit>();
}

UnitItem* MicroBehaviour::ModelItem() const {
    // The cached item is looked up again in two cases: the unit was given another model, or the
    // item once existed and has since been destroyed. A model without a UnitItem leaves an empty
    // handle, which does not trigger a new search on each call.
    if (!(itemModel == unitModel) || (!item.IsEmpty() && !item.Get())) {
        GameObject* model = unitModel.Get();
        itemModel = unitModel;
        item = model ? model->GetComponent<UnitItem>() : nullptr;
    }
    return item.Get();
}

Vec3 MicroBehaviour::DishPosition() const {
    const engine::Transform& transform = GetTransform();
    GameManager* gm = GameManager::Instance;
    GameObject* ground = gm ? gm->ground.Get() : nullptr;
    // The result is in the ground's local space, the form CreateUnit receives. A direct child of
    // the ground already has it as its local position; under any other parent the world position
    // has to be converted. Without a ground or a parent, the local position is the fallback.
    if (!ground || transform.Parent() == &ground->GetTransform() || !transform.Parent())
        return transform.LocalPosition();
    return ground->GetTransform().InverseTransformPoint(transform.Position());
}

GameObject* MicroBehaviour::GetUnitModel() const { return unitModel.Get(); }
void MicroBehaviour::SetUnitModel(GameObject* model) { unitModel = model; }

std::optional<std::string> MicroBehaviour::GetUnitID() const { return unitProperty.id; }
std::optional<std::string> MicroBehaviour::GetUnitName() const { return unitProperty.name; }
UnitType MicroBehaviour::GetUnitType() const { return unitProperty.type; }
UnitSignal MicroBehaviour::GetUnitSignal() const { return unitProperty.smellType; }
UnitSignal MicroBehaviour::GetUnitTarget() const { return unitProperty.huntType; }
// Despite its name this writes the signal. The drawn colour stays as it is until one of the colour
// methods runs.
void MicroBehaviour::GetMark(UnitSignal signal) { unitProperty.smellType = signal; }
float MicroBehaviour::GetInitialHealthPoint() const { return unitProperty.initialHealthPoint; }
float MicroBehaviour::GetInitialEnergy() const { return unitProperty.initialEnergy; }

void MicroBehaviour::ResetBehaviour() {
    // Clears these two flags only; endLife, health and the queued poison doses keep their values.
    unitProperty.infected = false;
    unitProperty.dead = false;
}

// ---- spawn ----

void MicroBehaviour::InitialUnit() {
    UnitProperty& up = unitProperty;
    engine::Transform& transform = GetTransform();
    const Vec3 targetScale(up.size);
    transform.SetLocalScale(Vec3(0.0f));

    toxicValueList.clear();
    toxicTimeList.clear();
    toxicIndex = 0;
    toxicIntervalTime = 0.0f;
    initialized = false;
    virusReleased = false;

    // These four sums are taken back in OnDisable from the same fields. Changing one of the fields
    // on a live unit without adjusting its sum would leave the total off after the unit is gone.
    DataCenter::AllAttackPoint += up.attackPoint;
    DataCenter::AllImmunity += up.immunity;
    DataCenter::AllMaturityAge += up.maturityAge;
    DataCenter::AllUnitSize += up.size;

    if (auto it = DataCenter::unitSignalColor.find(up.smellType);
        it != DataCenter::unitSignalColor.end())
        SetUnitColor(it->second);
    SetUnitBehaviour(false, true);

    up.dead = false;
    up.maturity = false;
    up.initialized = false;
    up.endLife = false;
    up.infected = false;
    up.healthPoint = up.initialHealthPoint;
    up.energy = up.initialEnergy;
    // A random head start keeps units spawned together from maturing in the same frame. With a
    // maturityAge of 40 the unit starts between 0 and 20 and has at least 20 seconds to go.
    up.age = Random::Range(0.0f, 0.5f * up.maturityAge);

    // The unit may be destroyed during the grow-in, so the callback holds a handle and checks it
    // instead of keeping a bare pointer.
    engine::Handle<MicroBehaviour> self(this);
    Tweens::Scale(transform, targetScale, kGrowInSeconds).OnComplete([self] {
        MicroBehaviour* mb = self.Get();
        if (!mb) return;
        mb->SetUnitSpeed();
        mb->unitProperty.initialized = true;
        mb->initialized = true;
    });
}

void MicroBehaviour::SetUnitSpeed() {
    MicroUnit* mu = microUnit.Get();
    engine::Rigidbody* body = mu ? mu->rigid.Get() : nullptr;
    if (!body) body = GetGameObject().GetComponent<engine::Rigidbody>();
    const float m = unitProperty.maxSpeed;
    // One draw a statement, the last component first: a call's arguments have no fixed
    // order, and a run must draw the same numbers for the same axes on every compiler.
    const float vz = Random::Range(-m, m);
    const float vy = Random::Range(-m, m);
    const float vx = Random::Range(-m, m);
    Vec3 v(vx, vy, vz);
    if (glm::length(v) > m) v = engine::SafeNormalize(v) * m;
    const int sz = Random::Range(-3, 3);
    const int sy = Random::Range(-3, 3);
    const int sx = Random::Range(-3, 3);
    const Vec3 spin(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
    if (!body) return;
    body->SetVelocity(v);
    body->SetAngularVelocity(spin);
}

// ---- per-frame life ----

void MicroBehaviour::Update() {
    UnitProperty& up = unitProperty;
    if (!up.initialized || up.dead || up.endLife || DataCenter::gamePause) return;
    // Health lost during one frame is acted on at the start of the next. A unit at 0.01 that loses
    // 0.016 ends the frame at -0.006, then is set to 0 here and dies.
    if (up.healthPoint <= 0.0f) {
        up.healthPoint = 0.0f;
        Die();
        return;
    }
    if (up.infected) GetToxic();
    StartMetabolism();
    GrowUp();
    if (up.healthPoint > 0.0f) up.healthPoint -= up.weakness * engine::Time::DeltaTime();
}

void MicroBehaviour::GetToxic() {
    const float dt = engine::Time::DeltaTime();
    // A dose is a pair: damage per second and duration in seconds. Taking the shorter length
    // ignores an entry whose partner is absent.
    const std::size_t doses = std::min(toxicValueList.size(), toxicTimeList.size());
    if (toxicIndex >= 0 && static_cast<std::size_t>(toxicIndex) < doses) {
        const auto i = static_cast<std::size_t>(toxicIndex);
        toxicIntervalTime += dt;
        // A dose of 2 per second for 3 seconds costs about 6 health. The frame on which the timer
        // passes the duration deals no damage.
        if (toxicIntervalTime <= toxicTimeList[i]) {
            unitProperty.healthPoint -= dt * toxicValueList[i];
        } else {
            // The dose is spent; the next one starts on the following frame.
            toxicIntervalTime = 0.0f;
            toxicIndex += 1;
        }
        return;
    }
    // Reached once no dose is left, including when infected was set with empty lists. Resetting
    // the index lets a later infection start from its first dose.
    toxicValueList.clear();
    toxicTimeList.clear();
    toxicIntervalTime = 0.0f;
    toxicIndex = 0;
    unitProperty.infected = false;
}

void MicroBehaviour::StartMetabolism() {
    UnitProperty& up = unitProperty;
    MicroUnit* mu = microUnit.Get();
    const float dt = engine::Time::DeltaTime();
    // One read of the velocity serves both the burn and the new speed: nothing moves the
    // body in between.
    const Vec3 velocity = mu ? mu->GetVelocity() : Vec3(0.0f);
    const float speed = glm::length(velocity);
    // A record with no top speed (bad data) burns nothing rather than dividing by zero.
    currentMetabolism = up.maxSpeed > 0.0f ? up.metabolism * speed / up.maxSpeed : 0.0f;
    energyRequirement = currentMetabolism * dt;
    if (NutrientAvailable(up.energyType)) up.energy += energyRequirement;
    up.energy = std::min(up.energy, DataCenter::maxEnergy);
    up.energy = std::max(up.energy - energyRequirement, 0.0f);
    const float f = std::min(up.energy / DataCenter::maxEnergy, 1.0f);
    // While the light is held, the movement component alone limits the speed.
    if (!DataCenter::getLight && mu) mu->SetVelocityLength(velocity, up.maxSpeed * f);
    // The swim speed follows energy. A fed unit gains what it burns, so its energy often
    // stands still: the model (two objects further on) is only told of a new speed, or
    // when the unit has been given another model.
    if (f != animationSpeedSent || !(itemModel == unitModel)) {
        if (UnitItem* model = ModelItem()) {
            model->SetAnimtionSpeed(f);
            animationSpeedSent = f;
        }
    }
}

void MicroBehaviour::GrowUp() {
    UnitProperty& up = unitProperty;
    const float dt = engine::Time::DeltaTime();
    up.age += dt;
    if (up.age < up.maturityAge) return;
    if (!up.maturity) {
        up.maturity = true;
        // Types other than Meiosis get a single try at reproducing, on the frame they mature; if
        // it fails, the branch below turns them away from then on. Meiosis units go straight on to
        // the spore timer.
        if (up.splitType != Reproduction::Meiosis) {
            ReprodeceSelf();
            return;
        }
    } else if (up.splitType != Reproduction::Meiosis) {
        return;
    }
    // A mature spore-former keeps its spore timer running and releases a new pair each
    // time it runs out, for as long as it lives.
    sporeTime -= dt;
    if (sporeTime <= 0.0f) {
        // The timer restarts before the release is tried, so a failed birth roll also waits
        // another 4 to 10 seconds.
        sporeTime = Random::Range(4.0f, 10.0f);
        ReleaseSpore();
    }
}

void MicroBehaviour::ReprodeceSelf() {
    const UnitProperty& up = unitProperty;
    if (!up.maturity || up.type == UnitType::Virus ||
        DataCenter::population >= DataCenter::maxUnitCount || up.sex ||
        !CheckBirthRate(up.energy) || up.isHost)
        return;
    unitProperty.endLife = true;
    leavesByBirth = true;
    if (GameManager* gm = GameManager::Instance) {
        gm->CreateUnit(up.splitType, up, DishPosition(), {lineageId, 0});
        gm->CreateDieEffect(microUnit.Get());
    }
    Die();
}

void MicroBehaviour::ReleaseSpore() {
    if (!CheckBirthRate(unitProperty.energy) || unitProperty.isHost) return;
    if (GameManager* gm = GameManager::Instance)
        gm->CreateUnit(unitProperty.splitType, unitProperty, DishPosition(), {lineageId, 0});
}

bool MicroBehaviour::CheckBirthRate(float ce) {
    // The chance equals the unit's share of full energy: 30 out of 100 gives 30 percent, and a
    // full unit always passes.
    return Random::Range(0.0f, 1.0f) <= ce / DataCenter::maxEnergy;
}

// ---- death and switch-off ----

void MicroBehaviour::Die() {
    if (!leavesByBirth && !deathMarked) {
        deathMarked = true;
        Mark(MarkKind::Death);
    }
    unitProperty.dead = true;
    unitProperty.endLife = true;
    GameObject& object = GetGameObject();
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    Tweens::Scale(GetTransform(), Vec3(0.0f), kShrinkSeconds);
    // A host that is ended twice (say, engulfed after its poison already killed it)
    // releases its virus's offspring once only.
    if (unitProperty.isHost && !virusReleased) {
        virusReleased = true;
        if (GameManager* gm = GameManager::Instance) {
            // The offspring descend from the virus, not from the host that bore them.
            gm->CreateUnit(otherProperty.splitType, otherProperty, DishPosition(),
                           {carriedLineage, 0});
            gm->lineage.Release(carriedLineage);
        }
        carriedLineage = 0;
    }
    engine::Destroy(&object, kDestroyDelay);
}

void MicroBehaviour::OnDisable() {
    if (GameManager* gm = GameManager::Instance) {
        gm->lineage.Death(lineageId, gm->currentTime);
        gm->lineage.Release(carriedLineage);
    }
    lineageId = carriedLineage = 0;
    const UnitProperty& up = unitProperty;
    DataCenter::population = std::max(DataCenter::population - 1, 0);
    DataCenter::AllAttackPoint -= up.attackPoint;
    DataCenter::AllImmunity -= up.immunity;
    DataCenter::AllMaturityAge -= up.maturityAge;
    DataCenter::AllUnitSize -= up.size;
    if (auto it = DataCenter::TypeCount.find(up.id.value_or(std::string()));
        it != DataCenter::TypeCount.end())
        it->second = std::max(it->second - 1, 0);
    if (countedInRun) {
        countedInRun = false;
        if (GameManager* gm = GameManager::Instance) gm->NoteSwitchedOff(*this);
    }
}

// ---- colours and model ----

void MicroBehaviour::SetUnitColor(Color col) {
    if (UnitItem* item = ModelItem()) item->SetUnitColor(col);
}

void MicroBehaviour::Mark(MarkKind kind) {
    if (GameManager* gm = GameManager::Instance)
        gm->MarkEvent(kind, DishPosition(), GetTransform().LocalScale().x);
}

void MicroBehaviour::ShowIdentityRing(const Color& col) {
    GameObject* ring = identityRing.Get();
    if (!ring) return;
    if (auto* renderer = ring->GetComponent<engine::MeshRenderer>())
        if (engine::Material* material = renderer->GetMaterial())
            material->SetColor(Color(col.r, col.g, col.b, material->GetColor().a));
    ring->GetTransform().SetRotation(kRingFacing);
    ring->SetActive(true);
}

void MicroBehaviour::SetUnitBehaviour(bool rot, bool playAnim) {
    if (UnitItem* item = ModelItem()) item->SetBehaivor(rot, playAnim);
}

// Changes the look only; infected and the dose lists are set separately.
void MicroBehaviour::PoisoningColor() { SetUnitColor(DataCenter::virusColor); }

void MicroBehaviour::TintColor() {
    auto it = DataCenter::unitSignalColor.find(unitProperty.smellType);
    if (it == DataCenter::unitSignalColor.end()) return;
    unitColor = it->second;
    // Fades the material on the unit's own object over one second, whereas SetUnitColor goes
    // through the model's UnitItem. ChangeColor takes the same route but does not store its colour
    // in unitColor.
    FadeOwnMaterial(GetGameObject(), unitColor);
}

void MicroBehaviour::ChangeColor(Color col) { FadeOwnMaterial(GetGameObject(), col); }

void MicroBehaviour::DelayDisable() {
    GameObject& object = GetGameObject();
    GameManager* gm = GameManager::Instance;
    GameObject* ground = gm ? gm->ground.Get() : nullptr;
    if (ground && GetTransform().Parent() != &ground->GetTransform())
        GetTransform().SetParent(&ground->GetTransform(), false);
    // The object is switched off within this same call, after any move under the ground; nothing
    // here waits.
    object.SetActive(false);
}

}  // namespace petri
