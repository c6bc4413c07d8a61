/*
 * Runs the life of one sandbox cell, from growing in through adulthood, mating, infection and
 * feeding to its fading death. Update moves the clocks (age, life, hunger and the mating wait) and
 * calls Die when one runs out, while FixedUpdate caps the speed. A collision is offered in turn to
 * Copulate, Touch and Eat, each of which checks for itself whether it applies. The dead flag ties
 * these together: a dying cell stays in the scene until its fade ends, and the flag keeps it out
 * of further encounters. Main supplies the virus colour and creates the children.
 */
#include "sandbox/Cell.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/Main.h"

namespace petri::sandbox {

using engine::Color;
using engine::Ease;
using engine::Tweens;
using engine::Vec3;

namespace {

constexpr float kGrowInSeconds = 1.0f;
// Share of the full size a cell has until it comes of age.
constexpr float kYoungScale = 0.9f;
constexpr float kAdultGrowSeconds = 2.0f;
constexpr float kDieSeconds = 2.0f;
constexpr float kTintSeconds = 1.0f;
constexpr float kFlashSeconds = 1.0f;
// An infected cell ages three times as fast and slows down a little every frame.
constexpr float kVirusAgeing = 2.0f;
// Applied once per Update and not scaled by time: after 60 frames about 55% of the speed is left,
// if nothing else pushes the cell.
constexpr float kVirusDrag = 0.99f;
// Share of its height a carnivore burns per second.
constexpr float kHungerRate = 0.15f;
// Cells whose sizes differ by this much or more cannot pass the virus on.
constexpr float kInfectionSizeGap = 0.5f;

}  // namespace

void Cell::Start() {
    rig = GetGameObject().GetComponent<engine::Rigidbody>();
    engine::Transform& t = GetTransform();
    // The full size must be read before the scale is set to zero, since both growth steps are
    // computed from it.
    scale = t.LocalScale();
    t.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(t, scale * kYoungScale, kGrowInSeconds);
}

void Cell::FixedUpdate() {
    if (!rig) return;
    const Vec3 v = rig->GetVelocity();
    const float speed = glm::length(v);
    // Scales the vector down to maxSpeed and keeps its direction: a speed of 4 with a limit of 3
    // is multiplied by 0.75. Slower cells are not touched.
    if (speed > maxSpeed) rig->SetVelocity(v * (maxSpeed / speed));
}

void Cell::Update() {
    const float dt = engine::Time::DeltaTime();
    if (pregnant > 0.0f) pregnant -= dt;
    if (virus) {
        // Life falls by 2 per second while age rises by 1, so the gap between them closes at 3 per
        // second. A cell with 30 s left when infected has 10 s.
        life -= kVirusAgeing * dt;
        if (rig) rig->SetVelocity(rig->GetVelocity() * kVirusDrag);
    }
    // Coming of age happens once: the move to the default layer marks it.
    engine::GameObject& go = GetGameObject();
    // The dead test keeps the Kill below from stopping the shrink that Die started. A cell already
    // on layer 0 skips this step and its final growth.
    if (age > pregnantAge && !dead && go.GetLayer() != 0) {
        go.SetLayer(0);
        Tweens::Kill(GetTransform());
        Tweens::Scale(GetTransform(), scale, kAdultGrowSeconds);
    }
    if (carnivorous) {
        // Hunger is a store that runs down, faster for taller cells: a height of 2 burns 0.3 per
        // second. Eat refills it by the height of the prey.
        hunger -= dt * CurrentScale().y * kHungerRate;
        if (hunger <= 0.0f) Die();
    }
    age += dt;
    if (life < age) {
        Die();
        return;
    }
}

void Cell::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->GetName() == "Wall") return;
    Cell* other = collision.gameObject->GetComponent<Cell>();
    if (!other || other == this) return;
    // Copulate and Touch need two cells of one model and Eat needs two different models, so a
    // single contact can lead to mating or infection, or to a meal, but not both.
    Copulate(*other);
    Touch(*other);
    Eat(*other);
}

// May be called again on each later frame, as Update does while the cell fades; the first call
// sets dead and the rest return at once.
void Cell::Die() {
    if (dead) return;
    dead = true;
    if (rig) rig->SetVelocity(Vec3(0.0f));
    // A dead cell stops swimming: its body no longer breathes and its flagellum is still.
    if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>())
        animator->speed = 0.0f;
    Tweens::Scale(GetTransform(), Vec3(0.0f), kDieSeconds).SetEase(Ease::InQuad);
    engine::Handle<engine::GameObject> self(&GetGameObject());
    const std::vector<engine::Material*> materials = PartMaterials();
    // With no material there is no fade whose end could remove the object, so a timed destruction
    // takes its place.
    if (materials.empty()) {
        engine::Destroy(&GetGameObject(), kDieSeconds);
        return;
    }
    for (engine::Material* material : materials) {
        // Blended, so the fade to transparent shows instead of only darkening.
        material->SetBlended(true);
        engine::Tween fade = Tweens::ColorTo(*material, Color(0.0f, 0.0f, 0.0f, 0.0f), kDieSeconds);
        fade.SetEase(Ease::InQuad);
        // Only the first fade carries the destruction, so it is requested once however many
        // materials there are. The handle covers an object that has already gone by then.
        if (material == materials.front())
            fade.OnComplete([self] {
                if (self) engine::Destroy(self.Get());
            });
    }
}

// Runs on the male, whose pregnant value is the waiting time before he can mate again; the
// female's is not looked at. Both must be alive, uninfected, of one model and of age.
void Cell::Copulate(Cell& other) {
    if (dead || other.dead || virus || other.virus) return;
    if (model != other.model) return;
    // Only a male's contact with a female starts a mating.
    if (!sex || other.sex) return;
    if (pregnant > 0.0f) return;
    if (age < pregnantAge || other.age < pregnantAge) return;
    if (!(copulateRate > engine::Random::Value())) return;

    Flash();
    other.Flash();
    pregnant = engine::Random::Range(pregnantRate.x, pregnantRate.y);
    // Child number i needs a draw above i - 1. With birthRate from 1 to 3 the first child is
    // certain, the third needs a draw above 2, and a fourth is impossible.
    Main* main = Main::s;
    if (!main) return;
    // A fresh draw on every pass: the litter is random and may be empty.
    for (int i = 1; engine::Random::Range(birthRate.x, birthRate.y) > static_cast<float>(i - 1);
         ++i)
        main->CreateChild(other, *this);
}

// Infection passes from other to this cell, never the reverse.
void Cell::Touch(Cell& other) {
    if (dead || other.dead || model != other.model || !other.virus) return;
    const float gap = std::fabs(glm::length(other.CurrentScale()) - glm::length(CurrentScale()));
    // Half the difference between the lengths of the scale vectors is compared. Uniform scales of
    // 1 and 1.5 give about 0.43 and can infect; 1 and 1.6 give about 0.52 and cannot.
    if (gap * 0.5f < kInfectionSizeGap && engine::Random::Value() < containgusRate) Infect();
}

void Cell::Eat(Cell& other) {
    if (dead || other.dead || model == other.model || !carnivorous) return;
    // The eater must be strictly taller, so of two equal cells neither eats the other.
    if (!(CurrentScale().y > other.CurrentScale().y)) return;
    // An infected prey can pass the virus on as it is eaten, whatever the size difference.
    if (other.virus && engine::Random::Value() < containgusRate) Infect();
    hunger += other.CurrentScale().y;
    other.Die();
}

engine::Material* Cell::BodyMaterial() const {
    auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    return renderer ? renderer->GetMaterial() : nullptr;
}

// Lists each material once even when several parts share it, in the order the renderers are found.
// Die relies on this to start one fade per material, and Flash to read each colour before it has
// turned white.
std::vector<engine::Material*> Cell::PartMaterials() const {
    std::vector<engine::Material*> out;
    for (engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (engine::Material* m = renderer->GetMaterial();
            m && std::find(out.begin(), out.end(), m) == out.end())
            out.push_back(m);
    return out;
}

void Cell::TintTo(const Color& color) {
    for (engine::Material* material : PartMaterials()) Tweens::ColorTo(*material, color, kTintSeconds);
}

Vec3 Cell::CurrentScale() const { return GetTransform().LocalScale(); }

// The flag is set even without a Main; only the tint is then left out. Infecting a cell again just
// starts the tint anew.
void Cell::Infect() {
    virus = true;
    if (Main::s) TintTo(Main::s->virusColor);
}

void Cell::Flash() {
    for (engine::Material* material : PartMaterials()) {
        // Read before white is written, as the fade must end on the old colour.
        const Color was = material->GetColor("_Color", material->GetColor());
        material->SetColor("_Color", Color::White());
        Tweens::ColorTo(*material, was, kFlashSeconds);
    }
}

}  // namespace petri::sandbox
