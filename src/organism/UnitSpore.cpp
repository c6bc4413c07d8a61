// A spore: grows in, drifts and weakens, freezes with the run's pause, fuses with a spore
// of the opposite sex into one new unit, and dies in the cleaning zone.

#include "domain/SharedNames.h"
#include "organism/UnitSpore.h"

#include <string_view>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "organism/PauseFreeze.h"
#include "simulation/GameManager.h"

namespace petri {

using engine::GameObject;
using engine::Random;
using engine::Tweens;
using engine::Vec3;

namespace {
constexpr float kGrowInSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 0.3f;
}  // namespace

void UnitSpore::Awake() {
    if (rigid.IsEmpty()) rigid = GetGameObject().GetComponent<engine::Rigidbody>();
}

engine::Rigidbody* UnitSpore::Body() const { return rigid.Get(); }

void UnitSpore::OnEnable() { DataCenter::sporeCount += 1; }

void UnitSpore::OnDestroy() {
    if (DataCenter::sporeCount > 0) DataCenter::sporeCount -= 1;
    if (GameManager* gm = GameManager::Instance) gm->lineage.Release(lineageId);
    lineageId = 0;
}

void UnitSpore::InitialUnit() {
    const float m = unitProperty.maxSpeed;
    // Every component is zero or positive: spores drift away from the parent one way.
    // One draw a statement, the last component first (a call's arguments have no fixed
    // order; every compiler must give the same drift).
    const float vz = Random::Range(0.0f, m);
    const float vy = Random::Range(0.0f, m);
    const float vx = Random::Range(0.0f, m);
    Vec3 v(vx, vy, vz);
    if (glm::length(v) >= m) v = engine::SafeNormalize(v) * m;
    initialized = false;
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(Vec3(0.0f));
    const float size = Random::Range(kMinScale, kMaxScale);
    engine::Handle<UnitSpore> self(this);
    Tweens::Scale(transform, Vec3(size), kGrowInSeconds).OnComplete([self, v] {
        UnitSpore* spore = self.Get();
        if (!spore) return;
        if (engine::Rigidbody* body = spore->Body()) body->SetVelocity(v);
        spore->unitProperty.initialized = true;
        spore->initialized = true;
    });
}

void UnitSpore::Update() {
    if (!unitProperty.initialized || unitProperty.dead) return;
    const PauseStep step =
        FollowGamePause(Body(), pause, velocityBeforePause, angularVelocityBeforePause);
    // Paused frames cost no health; the frame that resumes already does.
    if (step == PauseStep::JustFrozen || step == PauseStep::Frozen) return;
    // Health 10 with weakness 2 lasts 5 unpaused seconds. Only a fall from above zero kills here;
    // a record that starts at zero is left alone.
    if (unitProperty.healthPoint > 0.0f) {
        unitProperty.healthPoint -= unitProperty.weakness * engine::Time::DeltaTime();
        if (unitProperty.healthPoint <= 0.0f) Die();
    }
}

// Does not test the dead flag itself, because the fusion code sets that flag before calling it. An
// early return on dead here would leave fused spores in the dish.
void UnitSpore::Die() {
    unitProperty.dead = true;
    GameObject& object = GetGameObject();
    // A shrinking spore must not touch anything more.
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    engine::Handle<GameObject> handle(&object);
    Tweens::Scale(GetTransform(), Vec3(0.0f), kShrinkSeconds).OnComplete([handle] {
        if (GameObject* go = handle.Get()) engine::Destroy(go);
    });
}

void UnitSpore::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || other->GetName().find(kNameTag) == std::string::npos) return;
    auto* t = other->GetComponent<UnitSpore>();
    if (!t || t == this) return;
    UnitProperty& s = unitProperty;
    UnitProperty& tp = t->unitProperty;
    if (s.dead || tp.dead) return;
    if (!tp.initialized || s.sex == tp.sex || !s.initialized) return;
    s.dead = true;
    tp.dead = true;
    // Any two spores of opposite sex fuse, whatever their designs.
    if (GameManager* gm = GameManager::Instance)
        gm->CreateUnitBySpore({tp, s}, GetTransform().LocalPosition(), {t->lineageId, lineageId});
    t->Die();
    Die();
}

void UnitSpore::OnTriggerEnter(engine::Collider& other) {
    // The dead test keeps a spore that is already shrinking from starting a second shrink.
    if (other.GetGameObject().GetName() == SharedNames::Clean && DataCenter::CleanOn && !unitProperty.dead)
        Die();
}

}  // namespace petri
