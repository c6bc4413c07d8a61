// Trait drift: the recorder's means and signal shares against a dish whose units were set
// by hand, the bounded history keeping both excursions of a trait, the plot's lines and
// gaps, and the drift panel reached from the population graph by taps.

#include <cmath>
#include <limits>

#include "DishPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "scenes/MainScenePanels.h"
#include "simulation/DishControls.h"
#include "simulation/DriftGraph.h"
#include "simulation/DriftHistory.h"
#include "simulation/GraphStrip.h"
#include "simulation/PopulationRecorder.h"

namespace petri::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::size_t kSize = 0, kSpeed = 1, kHealth = 2, kEnergy = 3, kAttack = 4, kPoison = 5,
                      kImmunity = 6, kMetabolism = 7, kWeakness = 8, kMaturity = 9;

// ---- the history's bounding ----

DriftSample OneDesign(float t, float size, int live = 5) {
    DriftSample s;
    s.time = t;
    DesignDrift d;
    d.live = live;
    d.mean.fill(1.0f);
    d.share.fill(0.0f);
    d.mean[kSize] = size;
    d.share[1] = live > 0 ? 1.0f : kNaN;
    if (live == 0) d.mean.fill(kNaN);
    s.designs.push_back(d);
    return s;
}

struct ExcursionCase {
    int samples;
    int peakAt;
    int troughAt;
    friend void PrintTo(const ExcursionCase& c, std::ostream* os) {
        *os << c.samples << " samples, peak at " << c.peakAt << ", trough at " << c.troughAt;
    }
};

class DriftBounding : public ::testing::TestWithParam<ExcursionCase> {};

// A trait that rises well above where the run began and later falls well below it: a
// history that kept only the larger value of each merged pair would lose the fall. (A
// merged point holds one value per series, so two opposite excursions survive as long as
// the merging has not put them into one point: a few of the plot's widths apart.)
TEST_P(DriftBounding, KeepsTheFirstAndLastPointsAndBothExcursionsWithinItsCapacity) {
    const ExcursionCase c = GetParam();
    DriftHistory history;
    int livePeak = 0;
    for (int t = 0; t < c.samples; ++t) {
        float size = 0.5f + 0.001f * static_cast<float>(t % 3);
        if (t == c.peakAt) size = 0.9f;
        if (t == c.troughAt) size = 0.1f;
        const int live = t == c.samples / 2 ? 700 : 10 + t % 4;
        livePeak = std::max(livePeak, live);
        history.Add(OneDesign(static_cast<float>(t), size, live));
        ASSERT_LE(history.Points().size(), history.Capacity());
    }
    const auto& pts = history.Points();
    EXPECT_LT(pts.size(), static_cast<std::size_t>(c.samples)) << "the history was bounded";
    EXPECT_EQ(pts.front().time, 0.0f);
    EXPECT_FLOAT_EQ(pts.front().designs[0].mean[kSize], 0.5f);
    EXPECT_EQ(pts.back().time, static_cast<float>(c.samples - 1));
    float high = 0.0f, low = 1.0f;
    int live = 0;
    for (const DriftSample& p : pts) {
        high = std::max(high, p.designs[0].mean[kSize]);
        low = std::min(low, p.designs[0].mean[kSize]);
        live = std::max(live, p.designs[0].live);
    }
    EXPECT_FLOAT_EQ(high, 0.9f);
    EXPECT_FLOAT_EQ(low, 0.1f);
    EXPECT_EQ(live, livePeak);
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i - 1].time, pts[i].time);
}

// An hour and two hours of seconds in the graph's 480 points.
INSTANTIATE_TEST_SUITE_P(Excursions, DriftBounding,
                         ::testing::Values(ExcursionCase{3600, 900, 2700},
                                           ExcursionCase{3600, 2700, 900},
                                           ExcursionCase{3600, 3, 3590},
                                           ExcursionCase{7200, 5000, 6000},
                                           ExcursionCase{1000, 500, 600}));

TEST(DriftMerge, AValueWinsOverNoneAndTheLargerWinsWhereTheStartHadNone) {
    const DriftSample none = OneDesign(0, 0.0f, 0);
    const DriftSample some = OneDesign(1, 0.7f, 3);
    const DriftSample more = OneDesign(2, 0.8f, 4);
    // A design with no unit at the start: no reference, so the larger of the two.
    EXPECT_FLOAT_EQ(DriftHistory::Merge(some, more, none).designs[0].mean[kSize], 0.8f);
    EXPECT_FLOAT_EQ(DriftHistory::Merge(more, some, none).designs[0].mean[kSize], 0.8f);
    // A stretch without units merged with one with units keeps the units' values.
    const DriftSample merged = DriftHistory::Merge(none, some, some);
    EXPECT_FLOAT_EQ(merged.designs[0].mean[kSize], 0.7f);
    EXPECT_FLOAT_EQ(merged.designs[0].share[1], 1.0f);
    EXPECT_EQ(merged.designs[0].live, 3);
    EXPECT_EQ(merged.time, 0.0f);
    EXPECT_TRUE(std::isnan(DriftHistory::Merge(none, none, none).designs[0].mean[kSize]));
}

// ---- the plot ----

TEST(DriftLines, ADesignWithoutUnitsBreaksItsLineAndTheRangeFitsTheValues) {
    DriftHistory history;
    history.Add(OneDesign(0, 0.4f));
    history.Add(OneDesign(1, 0.6f));
    history.Add(OneDesign(2, 0.0f, 0));  // died out for a second
    history.Add(OneDesign(3, 0.5f));
    history.Add(OneDesign(4, 0.5f));
    const DriftGraph::Range range = DriftGraph::ValueRange(history, kSize);
    EXPECT_LT(range.low, 0.4f);
    EXPECT_GT(range.high, 0.6f);
    EXPECT_GE(range.low, 0.0f) << "sizes are never negative";
    const auto lines = DriftGraph::Lines(history, kSize, range, 60.0f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_TRUE(std::isnan(lines[0].points[2].y));
    for (std::size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_GE(lines[0].points[i].y, 0.0f);
        EXPECT_LE(lines[0].points[i].y, 1.0f);
    }
    // Two segments drawn (0-1 and 3-4), none reaching the gap: 4 triangles each.
    engine::Mesh mesh("line");
    BuildGraphStrip(mesh, lines[0].points, {2.0f, 1.0f}, 0.02f);
    EXPECT_EQ(mesh.TriangleCount(), 8u);
    for (const engine::Vertex& v : mesh.vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x));
        EXPECT_TRUE(std::isfinite(v.position.y));
    }
    // Shares always span 0 to 100 %.
    const DriftGraph::Range shares = DriftGraph::ValueRange(history, kDriftTraits + 1);
    EXPECT_EQ(shares.low, 0.0f);
    EXPECT_EQ(shares.high, 1.0f);
    // A trait that never changed still gets a band round its value.
    DriftHistory flat;
    flat.Add(OneDesign(0, 0.5f));
    flat.Add(OneDesign(1, 0.5f));
    const DriftGraph::Range band = DriftGraph::ValueRange(flat, kSize);
    EXPECT_LT(band.low, 0.5f);
    EXPECT_GT(band.high, 0.5f);
}

// ---- a dish set by hand ----

struct HandUnit {
    const char* design;
    float size, speed, health, energy, attack, poison, immunity, metabolism, weakness, maturity;
    UnitSignal smell;
};

// Two units of each chosen design, with traits a mutation could have given them.
constexpr HandUnit kHandDish[] = {
    {"11", 0.40f, 3.0f, 80.0f, 90.0f, 20.0f, 10.0f, 5.0f, 2.0f, 1.0f, 30.0f, UnitSignal::Beta},
    {"11", 0.60f, 5.0f, 100.0f, 70.0f, 30.0f, 0.0f, 15.0f, 4.0f, 3.0f, 40.0f, UnitSignal::Alpha},
    {"12", 0.50f, 2.0f, 60.0f, 60.0f, 10.0f, 12.0f, 0.0f, 1.0f, 2.0f, 50.0f, UnitSignal::Gamma},
    {"12", 0.50f, 4.0f, 90.0f, 80.0f, 10.0f, 18.0f, 40.0f, 3.0f, 2.0f, 60.0f, UnitSignal::Gamma},
};

struct HandMean {
    std::size_t trait;
    float design11;
    float design12;
};

// Worked out from the table above.
constexpr HandMean kHandMeans[] = {
    {kSize, 0.50f, 0.50f},    {kSpeed, 4.0f, 3.0f},     {kHealth, 90.0f, 75.0f},
    {kEnergy, 80.0f, 70.0f},  {kAttack, 25.0f, 10.0f},  {kPoison, 5.0f, 15.0f},
    {kImmunity, 10.0f, 20.0f}, {kMetabolism, 3.0f, 2.0f}, {kWeakness, 2.0f, 2.0f},
    {kMaturity, 35.0f, 55.0f},
};

class DriftInTheDish : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        Select({CalmDesign("11"), CalmDesign("12")});
        Load(8);  // two units of each design
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        StepSeconds(0.2f);
    }
    /// Gives the dish's units the traits of the table, in the order the scene lists them.
    void SetByHand() {
        std::vector<MicroBehaviour*> units = Units();
        ASSERT_EQ(units.size(), 4u);
        std::size_t next[2] = {0, 2};
        for (MicroBehaviour* mb : units) {
            const int d = mb->unitProperty.id == "11" ? 0 : 1;
            ASSERT_LT(next[d], std::size_t(d == 0 ? 2 : 4));
            const HandUnit& h = kHandDish[next[d]++];
            UnitProperty& up = mb->unitProperty;
            up.size = h.size;
            up.maxSpeed = h.speed;
            up.initialHealthPoint = h.health;
            up.initialEnergy = h.energy;
            up.attackPoint = h.attack;
            up.poisoningPoint = h.poison;
            up.immunity = h.immunity;
            up.metabolism = h.metabolism;
            up.weakness = h.weakness;
            up.maturityAge = h.maturity;
            up.smellType = h.smell;
        }
    }
    const DriftHistory& Drift() { return PopulationRecorder::Instance->drift; }
};

TEST_F(DriftInTheDish, EachSecondsMeansAndSharesAreThoseOfTheLivingUnitsOfEachDesign) {
    SetByHand();
    StepSeconds(1.0f);
    ASSERT_FALSE(Drift().Points().empty());
    const DriftSample& s = Drift().Points().back();
    EXPECT_EQ(s.time, 1.0f);
    ASSERT_EQ(s.designs.size(), 2u);
    EXPECT_EQ(s.designs[0].live, 2);
    EXPECT_EQ(s.designs[1].live, 2);
    for (const HandMean& m : kHandMeans) {
        EXPECT_NEAR(s.designs[0].mean[m.trait], m.design11, 1e-4f) << DriftTraits()[m.trait].column;
        EXPECT_NEAR(s.designs[1].mean[m.trait], m.design12, 1e-4f) << DriftTraits()[m.trait].column;
    }
    const auto alpha = static_cast<std::size_t>(UnitSignal::Alpha);
    const auto beta = static_cast<std::size_t>(UnitSignal::Beta);
    const auto gamma = static_cast<std::size_t>(UnitSignal::Gamma);
    EXPECT_FLOAT_EQ(s.designs[0].share[alpha], 0.5f);
    EXPECT_FLOAT_EQ(s.designs[0].share[beta], 0.5f);
    EXPECT_FLOAT_EQ(s.designs[0].share[gamma], 0.0f);
    EXPECT_FLOAT_EQ(s.designs[1].share[gamma], 1.0f);
    float sum = 0.0f;
    for (float v : s.designs[0].share) sum += v;
    EXPECT_FLOAT_EQ(sum, 1.0f);
}

TEST_F(DriftInTheDish, ADesignThatDiedOutHasNoMeansAndAPausedRunTakesNoSamples) {
    StepSeconds(1.0f);
    for (MicroBehaviour* mb : Units())
        if (mb->unitProperty.id == "12") engine::Destroy(&mb->GetGameObject());
    StepSeconds(1.0f);
    const DriftSample& s = Drift().Points().back();
    EXPECT_EQ(s.designs[1].live, 0);
    EXPECT_EQ(s.designs[1].live, DataCenter::TypeCount.at("12"));
    for (float v : s.designs[1].mean) EXPECT_TRUE(std::isnan(v));
    for (float v : s.designs[1].share) EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(s.designs[0].live, DataCenter::TypeCount.at("11"));
    EXPECT_FALSE(std::isnan(s.designs[0].mean[kSize]));

    const std::size_t before = Drift().Points().size();
    EXPECT_EQ(before, PopulationRecorder::Instance->history.Points().size());
    TapOn(gm().BTN_Pause);
    StepSeconds(3.0f);
    EXPECT_EQ(Drift().Points().size(), before);
}

// ---- the panel ----

TEST_F(DriftInTheDish, TheDriftPanelOpensFromTheGraphAndItsArrowsStepThroughTheTraits) {
    SetByHand();
    StepSeconds(2.0f);
    DishControls& controls = *DishControls::Instance;
    TapOn(controls.BTN_Graph);
    ASSERT_TRUE(controls.GraphOpen());
    TapOn(controls.BTN_Drift);
    ASSERT_TRUE(controls.DriftOpen());
    EXPECT_FALSE(controls.GraphOpen()) << "one graph panel at a time";
    EXPECT_TRUE(controls.driftView->IsActiveInHierarchy());
    EXPECT_FALSE(controls.graphView->IsActiveInHierarchy());

    auto* drift = controls.driftPanel->GetComponent<DriftGraph>();
    ASSERT_NE(drift, nullptr);
    std::vector<engine::MeshRenderer*> lines =
        drift->plotRoot->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_EQ(lines.size(), 2u);  // one line per design
    EXPECT_EQ(lines[0]->GetMaterial()->GetColor(), DesignPlateColor(0).WithAlpha(1.0f));
    EXPECT_EQ(lines[1]->GetMaterial()->GetColor(), DesignPlateColor(1).WithAlpha(1.0f));
    EXPECT_GT(lines[0]->GetMesh()->TriangleCount(), 0u);
    EXPECT_FALSE(engine::Camera::Main()->DrawsLayer(drift->plotRoot->GetLayer()));
    EXPECT_EQ(drift->choiceLabel->GetText(), "Size");

    // Sizes: 0.4 at the start, 0.5 once set by hand; top speed 3 (design 12) to 4.
    const std::string sizeTop = drift->topLabel->GetText();
    TapOn(drift->BTN_Next);
    EXPECT_EQ(drift->Choice(), kSpeed);
    EXPECT_EQ(drift->choiceLabel->GetText(), "Top speed");
    EXPECT_NE(drift->topLabel->GetText(), sizeTop) << "the value captions follow the trait";
    TapOn(drift->BTN_Previous);
    TapOn(drift->BTN_Previous);
    EXPECT_EQ(drift->Choice(), DriftGraph::kChoices - 1);
    EXPECT_EQ(drift->choiceLabel->GetText(), "Share giving off eta");
    EXPECT_EQ(drift->topLabel->GetText(), "100 %");
    EXPECT_EQ(drift->bottomLabel->GetText(), "0 %");
    // The lines follow the chosen series: nobody gives off eta, so both lie at 0 %.
    const engine::Mesh& eta = *lines[0]->GetMesh();
    float highest = -1e9f;
    for (const engine::Vertex& v : eta.vertices) highest = std::max(highest, v.position.y);
    EXPECT_LT(highest, -drift->plotSize.y * 0.5f + drift->lineWidth);

    // The lines grow while the panel is open.
    const std::size_t triangles = lines[0]->GetMesh()->TriangleCount();
    StepSeconds(2.0f);
    EXPECT_GT(lines[0]->GetMesh()->TriangleCount(), triangles);

    TapOn(controls.btn_driftBack);
    EXPECT_TRUE(controls.GraphOpen());
    EXPECT_FALSE(controls.DriftOpen());
    TapOn(controls.BTN_Drift);
    ASSERT_TRUE(controls.DriftOpen());
    EXPECT_EQ(drift->Choice(), DriftGraph::kChoices - 1) << "the choice stays while the dish is open";
    TapOn(controls.btn_driftClose);
    EXPECT_FALSE(controls.DriftOpen());
    EXPECT_FALSE(controls.driftView->IsActiveInHierarchy());
}

TEST_F(DriftInTheDish, EscapeAndTheGraphButtonCloseTheDriftPanel) {
    DishControls& controls = *DishControls::Instance;
    TapOn(controls.BTN_Graph);
    TapOn(controls.BTN_Drift);
    ASSERT_TRUE(controls.DriftOpen());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(controls.DriftOpen());
    EXPECT_FALSE(controls.GraphOpen());
    TapOn(controls.BTN_Graph);
    TapOn(controls.BTN_Drift);
    ASSERT_TRUE(controls.DriftOpen());
    TapOn(controls.BTN_Graph);
    EXPECT_FALSE(controls.DriftOpen());
    EXPECT_FALSE(controls.GraphOpen());
}

}  // namespace
}  // namespace petri::testing
