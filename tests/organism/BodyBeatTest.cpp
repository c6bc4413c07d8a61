// Flagella and cilia beat in the renderer from their model's clock: what a camera's draw
// list hands the renderer must follow the unit's animation as the game drives it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DishFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace petri::testing {
namespace {

constexpr int kFlagellate = 2;  // Cell models: amoeba, ciliate, flagellate
constexpr int kCiliate = 1;
constexpr int kRod = 0;  // Bacteria models: rod, coccus, spiral

class BodyBeatTest : public DishFixture {
protected:
    void SetUp() override {
        DishFixture::SetUp();
        GameObject* eye = GameObject::Create("eye");
        eye->GetTransform().SetLocalPosition(Vec3(0, 0, -6));
        camera = eye->AddComponent<engine::Camera>();
    }

    MicroBehaviour* Place(UnitType type, int model, float energyShare) {
        UnitProperty up = TestDesign();
        up.type = type;
        up.unitIndex = model;
        up.energy = energyShare * DataCenter::maxEnergy;
        up.initialEnergy = up.energy;
        up.metabolism = 0.0f;  // the energy, and so the swim's speed, holds
        return SpawnLive(up);
    }

    // The beating parts of `unit` as the camera would draw them now.
    std::vector<engine::DrawItem> BeatingParts(MicroBehaviour* unit) {
        list.Collect(*camera, 1.0f);
        std::vector<engine::DrawItem> out;
        const engine::Transform& model = unit->GetUnitModel()->GetTransform();
        for (const auto* items : {&list.Opaque(), &list.Blended()})
            for (const engine::DrawItem& d : *items) {
                if (d.beat == 0.0f) continue;
                if (!d.renderer->GetTransform().IsChildOf(model)) continue;
                out.push_back(d);
            }
        return out;
    }

    float PhaseOf(MicroBehaviour* unit) {
        const auto parts = BeatingParts(unit);
        EXPECT_FALSE(parts.empty());
        return parts.empty() ? -1.0f : parts.front().phase;
    }

    static float LoopSeconds(MicroBehaviour* unit) {
        return unit->GetUnitModel()->GetComponent<UnitItem>()->animator.Get()->FindState("Swim")->length;
    }

    engine::Camera* camera = nullptr;
    engine::DrawList list;
};

// Turns from `before` to `after`, forward, in 0..1.
float Advance(float before, float after) {
    float d = after - before;
    return d - std::floor(d);
}

struct StateCase {
    std::string name;
    float energyShare;
    bool paused;
    bool switchedOff;
    float speed;  // share of the full swim rate the beat should run at
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class BeatFollowsTheAnimation : public BodyBeatTest,
                                public ::testing::WithParamInterface<StateCase> {};

TEST_P(BeatFollowsTheAnimation, ThePhaseRunsAtTheSpeedItsEnergyGivesAndStandsWhenStopped) {
    const StateCase& c = GetParam();
    MicroBehaviour* unit = Place(UnitType::Cell, kFlagellate, c.energyShare);
    if (c.paused) DataCenter::gamePause = true;
    if (c.switchedOff) unit->GetUnitModel()->GetComponent<UnitItem>()->SetAnimationActive(false);
    Run(2);  // the pause or switch takes hold
    const float before = PhaseOf(unit);
    constexpr int kFrames = 12;
    Run(kFrames);
    const float after = PhaseOf(unit);
    const float expected = c.speed * kFrames * kFrame / LoopSeconds(unit);
    EXPECT_NEAR(Advance(before, after), expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    States, BeatFollowsTheAnimation,
    ::testing::Values(StateCase{"Fed", 1.0f, false, false, 1.0f},
                      StateCase{"HalfFed", 0.5f, false, false, 0.5f},
                      StateCase{"Starving", 0.0f, false, false, 0.0f},
                      StateCase{"Paused", 1.0f, true, false, 0.0f},
                      StateCase{"SwitchedOff", 1.0f, false, true, 0.0f}),
    [](const auto& info) { return info.param.name; });

// A paused unit is drawn still frame after frame, and beats on from where it stood once
// the run goes on.
TEST_F(BodyBeatTest, APausedUnitHoldsItsBeatAndResumesFromIt) {
    MicroBehaviour* unit = Place(UnitType::Cell, kFlagellate, 1.0f);
    DataCenter::gamePause = true;
    Run(1);
    const float held = PhaseOf(unit);
    for (int i = 0; i < 30; ++i) {
        Run(1);
        ASSERT_EQ(PhaseOf(unit), held) << "frame " << i;
    }
    DataCenter::gamePause = false;
    Run(6);
    const float resumed = PhaseOf(unit);
    EXPECT_GT(Advance(held, resumed), 0.0f);
    EXPECT_LT(Advance(held, resumed), 7 * kFrame / LoopSeconds(unit) + 1e-3f);
}

// Each model's beating parts keep their beat once the unit is tinted in its signal
// colour (the tint gives the model its own materials): a flagellum waves, and the
// ciliate's cilia stroke in two rows, each cilium along a row behind the one before.
TEST_F(BodyBeatTest, FlagellaWaveAndCiliaStrokeOneAfterAnotherAlongTheRow) {
    struct ModelCase {
        const char* name;
        UnitType type;
        int model;
        std::size_t parts;
        bool cilia;
        std::size_t distinctOffsets;
    };
    const std::vector<ModelCase> cases = {
        {"rod", UnitType::Bacteria, kRod, 1, false, 1},
        {"ciliate", UnitType::Cell, kCiliate, 8, true, 4},
        {"flagellate", UnitType::Cell, kFlagellate, 1, false, 1},
    };
    for (const ModelCase& m : cases) {
        SCOPED_TRACE(m.name);
        MicroBehaviour* unit = Place(m.type, m.model, 1.0f);
        const auto parts = BeatingParts(unit);
        ASSERT_EQ(parts.size(), m.parts);
        std::set<float> offsets;
        for (const engine::DrawItem& d : parts) {
            EXPECT_EQ(d.beat < 0.0f, m.cilia);
            // Tinted like the body: the beating parts are body, not glass.
            EXPECT_EQ(d.material->GetColor().a, 1.0f);
            EXPECT_EQ(d.wobble, 0.0f);
            offsets.insert(d.beatOffset);
        }
        EXPECT_EQ(offsets.size(), m.distinctOffsets);
        unit->GetGameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace petri::testing
