#pragma once
// One cell of the evolution demo: it grows in, ages, matures once, may starve or catch a
// virus, and on contact mates, infects or eats. Its kind is the template it was made from.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {
class Material;
class Rigidbody;
class Template;
}  // namespace petri::engine

namespace petri::sandbox {

class Cell : public engine::Component {
public:
    // ---- set by the kind's template ----
    /// Age (s) from which the cell is adult: it may mate and grows to full size.
    float pregnantAge = 10.0f;
    /// Range (s) of the pause after a mating.
    engine::Vec2 pregnantRate{5.0f, 10.0f};
    /// Range of the per-mating litter draw; inherited by children.
    engine::Vec2 birthRate{0.0f, 2.0f};
    /// Chance that a qualifying contact leads to a mating.
    float copulateRate = 0.5f;
    /// Chance of catching a virus on contact with, or when eating, an infected cell.
    float containgusRate = 0.5f;
    engine::Rigidbody* rig = nullptr;
    /// The cell's normal colour.
    engine::Color tintColor = engine::Color::White();
    /// Life span in seconds.
    float life = 60.0f;
    /// Seconds lived.
    float age = 0.0f;
    /// Set once by Die; never cleared.
    bool dead = false;
    /// true: male (starts matings); false: female.
    bool sex = false;
    /// Seconds left before this cell may mate again.
    float pregnant = 0.0f;
    /// Infected; permanent.
    bool virus = false;
    /// Speed cap (units per second).
    float maxSpeed = 10.0f;
    /// The template this cell was made from; cells of one kind share it.
    const engine::Template* model = nullptr;
    /// Eats other kinds.
    bool carnivorous = false;
    /// Food reserve of a carnivore.
    float hunger = 0.0f;
    /// Full-grown scale, taken when the cell starts.
    engine::Vec3 scale{1.0f};

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Shrinks and fades the cell over 2 s, then destroys it. Does nothing once dead.
    void Die();
    /// The contact checks against another cell, in the order a contact runs them.
    void Copulate(Cell& other);
    void Touch(Cell& other);
    void Eat(Cell& other);

    /// The body's material (the first part's), or null for a cell without a renderer.
    engine::Material* BodyMaterial() const;
    /// Every material of the cell's parts, each once: the body's first. A part that moves
    /// its own way (a beating flagellum) has a material of its own; tints, flashes and the
    /// death fade drive them all alike.
    std::vector<engine::Material*> PartMaterials() const;
    /// Tweens the colour of every part to `color` over 1 s.
    void TintTo(const engine::Color& color);
    /// Current local scale (the growth tweens move it).
    engine::Vec3 CurrentScale() const;

private:
    void Infect();
    void Flash();
};

}  // namespace petri::sandbox
