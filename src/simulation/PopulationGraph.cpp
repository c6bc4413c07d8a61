/*
 * Update compares the history's point count and last time with those of the last drawing and calls
 * Refresh when either differs. Refresh scales the history into lines in the unit square, makes
 * sure there is one mesh for each, then refills the meshes and captions. Lines and EnsureRenderers
 * share one order that must change in both together: designs first, then spores, then the cap.
 */
#include "simulation/PopulationGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "simulation/GraphStrip.h"
#include "simulation/PopulationRecorder.h"

namespace petri {

using engine::Vec2;
using engine::Vec3;

namespace {

// The plot always spans at least a minute, and counts leave a little room at the top.
constexpr float kMinSeconds = 60.0f;
constexpr float kHeadroom = 1.08f;

std::string CountText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::lround(value)));
    return buf;
}

}  // namespace

float PopulationGraph::CountScale(const PopulationHistory& history, std::int32_t cap) {
    // The 1 keeps the divisor above zero when the history is empty and the cap is 0. A cap of 100
    // with a peak of 80 puts 108 at the top of the plot.
    const float top = static_cast<float>(std::max({history.Peak(), cap, 1}));
    return top * kHeadroom;
}

float PopulationGraph::TimeScale(const PopulationHistory& history) {
    if (history.Points().empty()) return kMinSeconds;
    return std::max(history.Points().back().time, kMinSeconds);
}

std::vector<GraphLine> PopulationGraph::Lines(const PopulationHistory& history, std::int32_t cap) {
    const auto& pts = history.Points();
    // Samples may hold different numbers of designs. The widest one sets the line count, and a
    // design missing from a sample is drawn at zero there, so every line has a point for each
    // sample.
    std::size_t designs = 0;
    for (const PopulationSample& p : pts) designs = std::max(designs, p.live.size());
    const float top = CountScale(history, cap);
    const float span = TimeScale(history);
    std::vector<GraphLine> lines(designs + 2);
    for (const PopulationSample& p : pts) {
        const float x = p.time / span;
        for (std::size_t d = 0; d < designs; ++d) {
            const float v = d < p.live.size() ? static_cast<float>(p.live[d]) : 0.0f;
            lines[d].points.push_back({x, v / top});
        }
        lines[designs].points.push_back({x, static_cast<float>(p.spores) / top});
    }
    const float capY = static_cast<float>(cap) / top;
    lines[designs + 1].points = {{0.0f, capY}, {1.0f, capY}};
    return lines;
}

void PopulationGraph::EnsureRenderers(std::size_t lines) {
    // An unchanged line count keeps the present renderers, so colours are chosen only when the set
    // is rebuilt.
    if (!plotRoot || meshes.size() == lines) return;
    engine::Transform& root = plotRoot->GetTransform();
    while (root.ChildCount() > 0) {
        engine::GameObject& child = root.GetChild(root.ChildCount() - 1)->GetGameObject();
        // Detaching lowers the child count at once, so the loop ends whenever the destruction
        // itself takes place.
        child.GetTransform().SetParent(nullptr);
        engine::Destroy(&child);
    }
    meshes.clear();
    for (std::size_t i = 0; i < lines; ++i) {
        engine::Color color = capColor;
        // With five lines, 0 to 2 are designs, 3 is the spores and 4 the cap. Design colours
        // repeat when there are too few, and an empty list falls back to the spore colour, which
        // avoids a modulo by zero.
        if (i + 2 < lines) {
            color = designColors.empty() ? sporeColor : designColors[i % designColors.size()];
        } else if (i + 2 == lines) {
            color = sporeColor;
        }
        auto mesh = std::make_shared<engine::Mesh>("GraphLine");
        engine::GameObject* go = engine::GameObject::Create("Line" + std::to_string(i), &root);
        go->SetLayer(plotRoot->GetLayer());
        // The cap sits behind the counts.
        go->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, i + 1 == lines ? 0.01f : 0.0f));
        go->AddComponent<engine::MeshRenderer>(
            mesh, engine::Material::Create(color, color.a < 1.0f, engine::Material::Shader::Unlit));
        meshes.push_back(std::move(mesh));
    }
}

void PopulationGraph::Refresh() {
    const PopulationRecorder* recorder = PopulationRecorder::Instance;
    if (!recorder) return;
    const PopulationHistory& history = recorder->history;
    const std::int32_t cap = DataCenter::maxUnitCount;
    const std::vector<GraphLine> lines = Lines(history, cap);
    EnsureRenderers(lines.size());
    // The second bound covers a missing plot root, where no meshes have been made.
    for (std::size_t i = 0; i < lines.size() && i < meshes.size(); ++i)
        BuildGraphStrip(*meshes[i], lines[i].points, plotSize, lineWidth);
    if (countLabel) countLabel->SetText(CountText(CountScale(history, cap)));
    if (timeLabel) timeLabel->SetText(CountText(TimeScale(history)) + " s");
    drawnPoints = history.Points().size();
    drawnTime = history.Points().empty() ? -1.0f : history.Points().back().time;
}

void PopulationGraph::Update() {
    const PopulationRecorder* recorder = PopulationRecorder::Instance;
    if (!recorder) return;
    const auto& pts = recorder->history.Points();
    const float last = pts.empty() ? -1.0f : pts.back().time;
    // The time is compared as well because merging can bring the list back to a length already
    // drawn. An empty history matches the initial drawn values, so the check for no meshes is what
    // triggers the first drawing.
    if (pts.size() != drawnPoints || last != drawnTime || meshes.empty()) Refresh();
}

}  // namespace petri
