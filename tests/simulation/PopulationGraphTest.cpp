// The population graph: its history stays bounded and keeps what matters, its lines follow
// the history, the recorder samples the running run once a second, and the graph button
// opens a panel with one line per design in the design's colours.

#include <algorithm>

#include "DishPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/MainScenePanels.h"
#include "simulation/DishControls.h"
#include "simulation/PopulationGraph.h"
#include "simulation/PopulationHistory.h"
#include "simulation/PopulationRecorder.h"

namespace petri::testing {
namespace {

PopulationSample At(float t, int population, std::vector<int> live = {}) {
    PopulationSample s;
    s.time = t;
    s.population = population;
    s.live = std::move(live);
    s.mutations.assign(s.live.size(), 0);
    return s;
}

struct SpikeCase {
    int spikeAt;  // second of the spike
    int samples;
    friend void PrintTo(const SpikeCase& c, std::ostream* os) {
        *os << "spike at " << c.spikeAt << " of " << c.samples;
    }
};

class Downsampling : public ::testing::TestWithParam<SpikeCase> {};

TEST_P(Downsampling, KeepsTheFirstAndLastPointsAndEveryPeakWithinItsCapacity) {
    const SpikeCase c = GetParam();
    PopulationHistory history(16);
    for (int t = 0; t < c.samples; ++t) {
        const int population = t == c.spikeAt ? 999 : 10 + t % 3;
        // The second design peaks somewhere else.
        const int other = t == c.samples / 3 ? 77 : 1;
        history.Add(At(static_cast<float>(t), population, {population / 2, other}));
        ASSERT_LE(history.Points().size(), 16u);
    }
    const auto& pts = history.Points();
    EXPECT_EQ(pts.front().time, 0.0f);
    EXPECT_EQ(pts.front().population, 10);
    EXPECT_EQ(pts.back().time, static_cast<float>(c.samples - 1));
    EXPECT_EQ(pts.back().population, c.spikeAt == c.samples - 1 ? 999 : 10 + (c.samples - 1) % 3);
    auto peakOf = [&](auto get) {
        int peak = 0;
        for (const auto& p : pts) peak = std::max(peak, get(p));
        return peak;
    };
    EXPECT_EQ(peakOf([](const PopulationSample& p) { return p.population; }), 999);
    EXPECT_EQ(peakOf([](const PopulationSample& p) { return p.live[0]; }), 499);
    EXPECT_EQ(peakOf([](const PopulationSample& p) { return p.live[1]; }), 77);
    EXPECT_EQ(history.Peak(), 999);
    // Time still runs forwards through the merged points.
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i - 1].time, pts[i].time);
}

INSTANTIATE_TEST_SUITE_P(Spikes, Downsampling,
                         ::testing::Values(SpikeCase{1, 200}, SpikeCase{100, 200},
                                           SpikeCase{198, 200}, SpikeCase{3599, 3600},
                                           SpikeCase{7, 17}));

TEST(GraphLines, OneLinePerDesignThenSporesThenTheCapAllInsideThePlot) {
    PopulationHistory history;
    history.Add(At(0, 10, {6, 4}));
    history.Add(At(1, 20, {15, 5}));
    history.Add(At(2, 30, {30, 0}));
    const auto lines = PopulationGraph::Lines(history, 100);
    ASSERT_EQ(lines.size(), 4u);
    const float top = PopulationGraph::CountScale(history, 100);
    EXPECT_GE(top, 100.0f);
    for (std::size_t d = 0; d < 3; ++d) EXPECT_EQ(lines[d].points.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].points[2].y, 30.0f / top);
    EXPECT_FLOAT_EQ(lines[1].points[1].y, 5.0f / top);
    EXPECT_FLOAT_EQ(lines[3].points[0].y, 100.0f / top);
    for (const auto& line : lines)
        for (const auto& p : line.points) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
    // Counts above the cap (spores can pass it) still fit.
    history.Add(At(3, 30, {30, 0}));
    PopulationSample many = At(4, 30, {30, 0});
    many.spores = 400;
    history.Add(many);
    const auto withSpores = PopulationGraph::Lines(history, 100);
    for (const auto& p : withSpores[2].points) EXPECT_LE(p.y, 1.0f);
}

class GraphInTheDish : public DishPlayer {
protected:
    void SetUp() override {
        DishPlayer::SetUp();
        Select({CalmDesign("11"), CalmDesign("12")});
        Load();
        StepSeconds(0.3f);
    }
    const PopulationHistory& History() { return PopulationRecorder::Instance->history; }
};

TEST_F(GraphInTheDish, TheRecorderSamplesEachSecondOfTheRunningRunOnly) {
    TapOn(gm().BTN_Start);
    StepSeconds(3.2f);
    ASSERT_EQ(History().Points().size(), 4u);  // the start, then seconds 1, 2 and 3
    const PopulationSample& last = History().Points().back();
    EXPECT_EQ(last.time, 3.0f);
    EXPECT_EQ(last.population, DataCenter::population);
    ASSERT_EQ(last.live.size(), 2u);
    EXPECT_EQ(last.live[0], DataCenter::TypeCount.at("11"));
    EXPECT_EQ(last.live[1], DataCenter::TypeCount.at("12"));

    TapOn(gm().BTN_Pause);
    StepSeconds(2.0f);
    EXPECT_EQ(History().Points().size(), 4u);
    TapOn(gm().BTN_Start);
    StepSeconds(1.0f);
    EXPECT_EQ(History().Points().size(), 5u);

    // Stop ends the run; its history stays until the next run begins.
    TapOn(gm().BTN_Stop);
    StepSeconds(2.5f);
    EXPECT_EQ(History().Points().size(), 5u);
    ASSERT_TRUE(DataCenter::gameEnd);
    TapOn(gm().BTN_Start);
    ASSERT_TRUE(DataCenter::gameStart);
    Step();
    EXPECT_EQ(History().Points().size(), 1u);
}

TEST_F(GraphInTheDish, TheGraphButtonOpensLinesInTheDesignsColoursAndCloseHidesThem) {
    TapOn(gm().BTN_Start);
    StepSeconds(2.2f);
    DishControls& controls = *DishControls::Instance;
    EXPECT_FALSE(controls.GraphOpen());
    TapOn(controls.BTN_Graph);
    ASSERT_TRUE(controls.GraphOpen());
    EXPECT_TRUE(controls.graphView->IsActiveInHierarchy());

    auto* graph = controls.graphPanel->GetComponent<PopulationGraph>();
    ASSERT_NE(graph, nullptr);
    std::vector<engine::MeshRenderer*> lines =
        graph->plotRoot->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_EQ(lines.size(), 4u);  // two designs, the spores, the cap
    EXPECT_EQ(lines[0]->GetMaterial()->GetColor(), DesignPlateColor(0).WithAlpha(1.0f));
    EXPECT_EQ(lines[1]->GetMaterial()->GetColor(), DesignPlateColor(1).WithAlpha(1.0f));
    EXPECT_LT(lines[3]->GetMaterial()->GetColor().a, 0.5f);  // the cap is faint
    // The design lines join the three samples so far; the graph grows while it is open.
    const std::size_t triangles = lines[0]->GetMesh()->TriangleCount();
    EXPECT_GT(triangles, 0u);
    StepSeconds(2.0f);
    EXPECT_GT(lines[0]->GetMesh()->TriangleCount(), triangles);
    // Only the graph's camera draws the lines.
    EXPECT_FALSE(engine::Camera::Main()->DrawsLayer(graph->plotRoot->GetLayer()));

    TapOn(controls.btn_graphClose);
    EXPECT_FALSE(controls.GraphOpen());
    EXPECT_FALSE(controls.graphView->IsActiveInHierarchy());
}

}  // namespace
}  // namespace petri::testing
