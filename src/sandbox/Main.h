#pragma once
// The demo's controller: it spawns the first population, makes the children of matings,
// and shows four averages of the living cells. While it lives the engine aims at 45
// frames a second; the rate the game had comes back when the controller goes.

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sandbox/CellStatistics.h"

namespace petri::engine {
class AudioClip;
class AudioSource;
class GameObject;
class Template;
class Text;
}  // namespace petri::engine

namespace petri::sandbox {

class Cell;

class Main : public engine::Component {
public:
    /// Frames per second the demo asks the engine for.
    static constexpr int kTargetFrameRate = 45;

    // ---- scene values ----
    /// Tint of infected cells.
    engine::Color virusColor{0.55f, 0.9f, 0.2f, 1.0f};
    /// How many cells of each kind to spawn, index-parallel to `cells`.
    std::vector<int> cellNumbers;
    /// Factor ranges (min, max) for a spawned cell's scale, mass and life; the range of
    /// each component of its start velocity.
    engine::Vec2 sizeRandom{1.0f, 1.0f};
    engine::Vec2 massRandom{1.0f, 1.0f};
    engine::Vec2 forceRandom{-1.0f, 1.0f};
    engine::Vec2 lifeRandom{1.0f, 1.0f};
    /// Largest scale component a child may inherit. The size mutation compounds over
    /// generations; without a bound a lineage outgrows any dish and is squeezed out
    /// through its walls. Infinity leaves sizes unbounded.
    float maxChildScale = std::numeric_limits<float>::infinity();
    /// Parent of every cell; its direct children are the population.
    engine::Handle<engine::GameObject> ground;
    /// Mating flash template (carries Copulation) and the parent of the flashes.
    const engine::Template* copulation = nullptr;
    engine::Handle<engine::GameObject> effect;
    /// The cell kinds; each template carries a Cell and a Rigidbody.
    std::vector<const engine::Template*> cells;
    /// The running controller, set when it starts.
    static inline Main* s = nullptr;
    /// Mating sound.
    engine::Handle<engine::AudioSource> a_copulate;
    std::shared_ptr<const engine::AudioClip> c_copulate;
    /// Statistics labels.
    engine::Handle<engine::Text> population;
    engine::Handle<engine::Text> mass;
    engine::Handle<engine::Text> size;
    engine::Handle<engine::Text> speed;
    engine::Handle<engine::Text> life;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Spawns cellNumbers[i] cells of each kind i under `ground`.
    void Create();
    /// Makes one child of a mating under `ground`, with a flash and the mating sound.
    /// Returns the child.
    engine::GameObject* CreateChild(Cell& mother, Cell& father);
    /// The statistics shown in the last frame.
    const CellStatistics& Statistics() const { return stats; }

private:
    void SetUpSpawned(engine::GameObject& copy, const engine::Template& kind);
    void Evolve(Cell& child, Cell& mother, Cell& father);
    void ShowStatistics();

    CellStatistics stats;
    int previousFrameRate = 0;
    bool frameRateTaken = false;
};

/// Where a child's inherited value comes from, by a uniform draw in [0, 1].
enum class Inheritance { Average, Mother, Father, Mutation };
/// birthRate and velocity: below 0.4 the average, below 0.7 the mother's, else the father's.
Inheritance PickBlend(float draw);
/// Scale: as PickBlend, but the father's only below 0.97; above that a size mutation.
Inheritance PickScale(float draw);

}  // namespace petri::sandbox
