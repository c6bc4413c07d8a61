#pragma once
// The simulation scene "Main": the dish, its walls and trigger volumes, the tool targets,
// the unit, spore and burst templates, the sounds, the controllers and the interface.
//
// Every value the scene chooses is in MainSceneValues below, so the dish can be tuned in
// one place.

#include "domain/RunSettings.h"
#include "domain/SharedNames.h"
#include <array>
#include <cstdint>

#include "domain/SharedNames.h"
#include "engine/core/Math.h"

namespace petri::engine {
class Engine;
class Scene;
class Template;
class Transform;
}  // namespace petri::engine

namespace petri {

class RunInputSink;
class RunSession;

struct MainSceneValues {
    // ---- run ----
    /// Copied into the shared state; the unit template's own rate drives mutation.
    static constexpr float sceneMutationRate = 1.0f;
    /// Chance in percent of each of an offspring's 13 mutation draws.
    static constexpr float unitMutationRate = 8.0f;

    // ---- dish (local units of `ground`; the camera looks down -Z at the floor, the way
    // the device's gravity pulls when it lies flat) ----
    /// Inner radius of the circular wall: it holds the sphere of radius 7 in which a run's
    /// first units appear (plus the largest body) and every target within 8 of the centre.
    static constexpr float wallRadius = 8.6f;
    /// Half the depth between the floor (z = -wallHalfDepth) and the lid (+wallHalfDepth).
    static constexpr float wallHalfDepth = 7.6f;
    static constexpr float wallThickness = 1.0f;
    static constexpr int wallSegments = 48;
    /// The trigger "SafeArea" is a sphere reaching this far beyond the dish's rim corners.
    /// (A sphere, because every unit sits inside it all the time: a sphere-in-sphere test
    /// is exact and cheap, a sphere deep in a box needs a costly penetration search.)
    static constexpr float safeMargin = 1.5f;
    /// The camera looks straight down from this height with a parallel projection, so the
    /// floor's rim and the lid's rim fall on one circle and every unit shows inside it.
    static constexpr float cameraHeight = 48.0f;
    /// Half the width of the dish's picture, in dish units: the rim (wallRadius plus its
    /// glass) with a little air on both sides.
    static constexpr float viewHalfWidth = 10.6f;
    /// The least half-height of the picture, so a wide window (a tablet) still shows the
    /// whole dish between the rows above and the gauges below.
    static constexpr float viewMinHalfHeight = 18.0f;
    /// Turned to look down -Z.
    static constexpr engine::Vec3 cameraEuler{0.0f, 180.0f, 0.0f};
    /// The player may zoom in this many times over the whole dish: a few units then fill
    /// a phone's screen.
    static constexpr float viewMaxZoom = 8.0f;
    /// Zoom per wheel step, and the zoom a follow comes in to.
    static constexpr float viewWheelStep = 1.25f;
    static constexpr float viewFollowZoom = 3.0f;
    static constexpr engine::Color backgroundColor{0.05f, 0.07f, 0.10f, 1.0f};
    /// A dark agar floor, so the seven signal colours stand out on it.
    static constexpr engine::Color dishFloorColor{0.16f, 0.22f, 0.25f, 1.0f};
    static constexpr engine::Color dishRimColor{0.75f, 0.9f, 1.0f, 0.45f};
    /// Width of the glass rim's ring, seen from above.
    static constexpr float dishRimWidth = 0.35f;
    static constexpr engine::Vec3 sunEuler{22.0f, 196.0f, 0.0f};
    static constexpr engine::Color ambientLight{0.55f, 0.58f, 0.62f, 1.0f};

    // ---- environment ----
    static constexpr float lightRange = 2.0f;
    static constexpr float waterRange = 2.0f;
    static constexpr float chemistryRange = 2.0f;
    static constexpr float maxOxygenPoint = 200.0f;
    static constexpr float maxHeatPoint = 200.0f;
    /// Radius of the cleaning zone's trigger.
    static constexpr float cleanRadius = 1.6f;
    /// Radius of the light's solid body that units bump into.
    static constexpr float lightBodyRadius = 0.45f;
    static constexpr engine::Color lightColor{1.0f, 0.93f, 0.45f, 1.0f};
    static constexpr engine::Color lightZoneColor{1.0f, 0.95f, 0.6f, 0.18f};
    static constexpr engine::Color heatColor{1.0f, 0.42f, 0.2f, 0.45f};
    static constexpr engine::Color chemistryColor{0.35f, 0.9f, 0.45f, 0.4f};
    static constexpr engine::Color cleanColor{0.55f, 0.85f, 1.0f, 0.3f};

    // ---- units and spores ----
    /// Physics layer of units (the smell search and the picking ray look there), and of
    /// spores, dish surfaces and trigger volumes.
    static constexpr int unitLayer = SharedNames::unitLayer;
    static constexpr int sporeLayer = 2;
    static constexpr int dishLayer = 3;
    static constexpr int triggerLayer = 4;
    /// The light's solid lamp: apart from the dish, so the finger's ray never lands on it.
    static constexpr int toolLayer = 5;
    /// The picked unit's model copy: drawn only by the info panel's own camera.
    static constexpr int infoViewLayer = 6;
    /// The population graph's lines: drawn only by the graph's own camera.
    static constexpr int graphLayer = 7;
    static constexpr float unitRadius = 0.5f;
    static constexpr float unitMass = 1.0f;
    /// Spores grow to a scale of 0.1 to 0.3; a wide collider lets drifting spores find
    /// each other in the deep dish.
    static constexpr float sporeRadius = 1.5f;
    /// What the player sees of a spore: a small seed, smaller than the units.
    static constexpr float sporeLookRadius = 0.45f;
    static constexpr float sporeMass = 0.2f;
    static constexpr engine::Color sporeColor{0.98f, 0.93f, 0.78f, 1.0f};
    /// The thin ring in its design's identity colour drawn around every unit: where its
    /// band starts and ends against the unit's scale, and how much of the colour shows.
    static constexpr float identityRingInner = 0.59f;
    static constexpr float identityRingOuter = 0.68f;
    static constexpr float identityRingAlpha = 0.9f;
    /// Starting spore timer of a unit: 0 releases the first pair at maturity.
    static constexpr float unitSporeTime = 0.0f;

    // ---- bursts (effectIndex: 0 attack, 1 death and spores, 2 engulf) ----
    static constexpr engine::Color attackBurstColor{1.0f, 0.35f, 0.25f, 0.75f};
    static constexpr engine::Color dieBurstColor{0.92f, 0.92f, 0.95f, 0.6f};
    static constexpr engine::Color engulfBurstColor{0.3f, 0.95f, 0.9f, 0.7f};

    // ---- panels in a landscape window (canvas units) ----
    /// The info and graph panels stand at the right edge, beside the dish, in a column
    /// this wide and as high as the tallest of them, shrunk only if the window below the
    /// top bar is lower than that.
    static constexpr float sidePanelWidth = 840.0f;
    static constexpr float sidePanelTallest = 1220.0f;  // the landscape info panel
    static constexpr float sidePanelTop = 190.0f;       // below the top bar
    static constexpr float sidePanelMargin = 24.0f;

    // ---- event marks (attack, poison, infect, engulf, birth, death) ----
    /// Marks the dish can show at once; a busier moment takes the oldest again.
    static constexpr int markCount = 96;
    static constexpr float markRadius = 0.7f;
    static constexpr float markThickness = 0.05f;
    static constexpr float markLifetime = 0.45f;
    static constexpr float markGrowth = 0.8f;
    static constexpr engine::Color markColors[6] = {
        {1.0f, 0.3f, 0.25f, 0.85f},   // attack
        {0.7f, 0.95f, 0.2f, 0.85f},   // poison
        {0.8f, 0.35f, 0.95f, 0.85f},  // infect
        {0.3f, 0.95f, 0.9f, 0.85f},   // engulf
        {1.0f, 1.0f, 1.0f, 0.7f},     // birth
        {0.55f, 0.55f, 0.6f, 0.7f}};  // death

    // ---- sound ----
    static constexpr float musicVolume = 0.0f;  // the run controller raises it with the population
    static constexpr float startVolume = 0.8f;
    static constexpr float burstVolume = 0.5f;
};

/// Registers the unit, spore and burst templates (once per engine; later calls return
/// the same templates).
struct MainTemplates {
    const engine::Template* unit = nullptr;
    const engine::Template* spore = nullptr;
    const engine::Template* attackBurst = nullptr;
    const engine::Template* dieBurst = nullptr;
    const engine::Template* engulfBurst = nullptr;
};
MainTemplates RegisterMainTemplates(engine::Engine& engine);

/// How a "Main" scene begins.
class TraitTable;

struct MainStartOptions {
    /// Press Start on the first frame.
    bool startRunAtOnce = false;
    /// Print one line a simulated second and a closing summary.
    bool reportRun = false;
    /// The cap and the designs of the runs in this dish.
    RunSettings run;
    /// Where to write one row per unit that lived (empty: nowhere).
    std::string lineageCsv;
    /// The program's trait drift table, fed each second of every run (null: none).
    TraitTable* traitTable = nullptr;
    /// Where the player's run-changing inputs go (the run's recorder); null: at once.
    RunInputSink* runInputs = nullptr;
    /// The run recorder itself: a resume shows its progress over the dish.
    RunSession* session = nullptr;
};

/// Builds the scene "Main" into `scene`.
void BuildMainScene(engine::Scene& scene, const MainStartOptions& start = {});

}  // namespace petri
