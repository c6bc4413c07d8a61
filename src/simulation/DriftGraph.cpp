/*
 * Plots one chosen value of the recorder's drift history as a strip mesh per design. Update polls
 * the history and calls Refresh when the points or the choice differ from what was last drawn, or
 * while there are no meshes. Refresh finds the value range, maps the samples into a 0..1 square,
 * makes sure there is one mesh per line and fills them. The caption has its own check, so it
 * follows a language change without a redraw of the lines. NaN stands for a design without living
 * units all the way from the samples to the line points.
 */
#include "simulation/DriftGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "simulation/GraphStrip.h"
#include "simulation/PopulationRecorder.h"

namespace petri {

using engine::Vec2;
using engine::Vec3;

namespace {

// Room left above and below the lines, as a share of the values' spread.
constexpr float kMargin = 0.08f;
// A value that never changed still gets a band: this share of it, or this much at least.
constexpr float kFlatShare = 0.05f;
constexpr float kFlatLeast = 0.05f;

std::string ValueText(float value, bool share) {
    char buf[32];
    if (share) {
        std::snprintf(buf, sizeof buf, "%d %%", static_cast<int>(std::lround(value * 100.0f)));
    } else if (std::fabs(value) >= 100.0f) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    } else if (std::fabs(value) >= 10.0f) {
        std::snprintf(buf, sizeof buf, "%.1f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", value);
    }
    return buf;
}

}  // namespace

// Choices form one index over two arrays: the trait means first, then the signal shares. With ten
// traits, choice 12 reads share[2].
float DriftGraph::Value(const DesignDrift& drift, std::size_t choice) {
    if (choice < kDriftTraits) return drift.mean[choice];
    if (choice < kChoices) return drift.share[choice - kDriftTraits];
    return std::numeric_limits<float>::quiet_NaN();
}

std::string DriftGraph::ChoiceText(std::size_t choice) {
    if (choice < kDriftTraits) {
        const DriftTraitInfo& t = DriftTraits()[choice];
        return LanguageManager::TextOr(std::string(t.key), std::string(t.fallback));
    }
    // The share's index is taken as the signal's number, so it has to agree with the index
    // DriftTally::Count counts under.
    const auto signal = static_cast<UnitSignal>(choice - kDriftTraits);
    // The language's own word order: "{0}" stands for the signal's name.
    std::string text = LanguageManager::TextOr("simulation_drift_share", "Share giving off {0}");
    const std::string name = EnumNameLower(signal);
    // A translation without the placeholder still names its signal, at the end.
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, name);
    else
        text += " " + name;
    return text;
}

DriftGraph::Range DriftGraph::ValueRange(const DriftHistory& history, std::size_t choice) {
    if (choice >= kDriftTraits) return {0.0f, 1.0f};
    // The bounds start inverted, so low > high after the loop means that no sample held a number.
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    for (const DriftSample& p : history.Points())
        for (const DesignDrift& d : p.designs) {
            const float v = Value(d, choice);
            if (std::isnan(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (low > high) return {0.0f, 1.0f};
    const float spread = high - low;
    const float flat = std::max(std::fabs(high) * kFlatShare, kFlatLeast);
    // Values from 2 to 3 have a spread of 1, far above a tenth of flat (0.15), so the pad is 0.08
    // and the plot spans 1.92 to 3.08. A constant 2 has no spread and gets flat itself, 0.1,
    // giving 1.9 to 2.1.
    const float pad = spread > flat * 0.1f ? spread * kMargin : flat;
    Range r{low - pad, high + pad};
    if (low >= 0.0f) r.low = std::max(r.low, 0.0f);
    return r;
}

std::vector<GraphLine> DriftGraph::Lines(const DriftHistory& history, std::size_t choice,
                                         Range range, float timeSpan) {
    const auto& pts = history.Points();
    // Samples may hold different numbers of designs. The widest one sets the number of lines, and
    // a design absent from a sample gets a NaN point there, so the lines all have one point per
    // sample.
    std::size_t designs = 0;
    for (const DriftSample& p : pts) designs = std::max(designs, p.designs.size());
    std::vector<GraphLine> lines(designs);
    const float span = std::max(range.high - range.low, 1e-6f);
    const float time = std::max(timeSpan, 1e-6f);
    for (const DriftSample& p : pts) {
        const float x = p.time / time;
        for (std::size_t d = 0; d < designs; ++d) {
            const float v = d < p.designs.size() ? Value(p.designs[d], choice)
                                                 : std::numeric_limits<float>::quiet_NaN();
            // In a range of 1.92 to 3.08, a value of 2.5 lands at 0.58 / 1.16 = 0.5. NaN passes
            // through this arithmetic unchanged and so keeps its gap.
            lines[d].points.push_back({x, (v - range.low) / span});
        }
    }
    return lines;
}

void DriftGraph::Start() {
    if (BTN_Next) BTN_Next->onClick.AddListener([this] { Event_Click_Next(); });
    if (BTN_Previous) BTN_Previous->onClick.AddListener([this] { Event_Click_Previous(); });
}

void DriftGraph::Event_Click_Next() {
    choice = (choice + 1) % kChoices;
    Refresh();
}

void DriftGraph::Event_Click_Previous() {
    // kChoices is added first because the index is unsigned: 0 steps to kChoices - 1 instead of
    // wrapping to a huge number.
    choice = (choice + kChoices - 1) % kChoices;
    Refresh();
}

void DriftGraph::EnsureRenderers(std::size_t lines) {
    // Meshes are kept as long as the number of lines stays the same. Otherwise all children of
    // plotRoot are destroyed, so nothing else may be parented there.
    if (!plotRoot || meshes.size() == lines) return;
    engine::Transform& root = plotRoot->GetTransform();
    while (root.ChildCount() > 0) {
        engine::GameObject& child = root.GetChild(root.ChildCount() - 1)->GetGameObject();
        // The loop counts children, so each one leaves the root here rather than whenever Destroy
        // takes effect.
        child.GetTransform().SetParent(nullptr);
        engine::Destroy(&child);
    }
    meshes.clear();
    for (std::size_t i = 0; i < lines; ++i) {
        const engine::Color color = designColors.empty()
                                        ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                        : designColors[i % designColors.size()];
        auto mesh = std::make_shared<engine::Mesh>("DriftLine");
        engine::GameObject* go = engine::GameObject::Create("Line" + std::to_string(i), &root);
        go->SetLayer(plotRoot->GetLayer());
        go->AddComponent<engine::MeshRenderer>(
            mesh, engine::Material::Create(color, false, engine::Material::Shader::Unlit));
        meshes.push_back(std::move(mesh));
    }
}

void DriftGraph::ShowChoiceText() {
    // Redrawn when the language changes as well as when the choice does, and only then, so
    // an open panel builds no text a frame.
    if (choice == shownChoice && DataCenter::mLanguage == shownLanguage) return;
    shownChoice = choice;
    shownLanguage = DataCenter::mLanguage;
    if (!choiceLabel) return;
    choiceLabel->SetText(ChoiceText(choice));
    // A language without a font entry leaves the label's current font in place.
    auto font = DataCenter::LGFont.find(DataCenter::mLanguage);
    if (font != DataCenter::LGFont.end()) choiceLabel->SetFont(font->second);
}

void DriftGraph::Refresh() {
    const PopulationRecorder* recorder = PopulationRecorder::Instance;
    ShowChoiceText();
    if (!recorder) return;
    const DriftHistory& history = recorder->drift;
    const Range range = ValueRange(history, choice);
    // The same time axis as the population graph, so the two read side by side.
    const float span = PopulationGraph::TimeScale(recorder->history);
    const std::vector<GraphLine> lines = Lines(history, choice, range, span);
    EnsureRenderers(lines.size());
    // Without a plotRoot, EnsureRenderers builds nothing and there can be fewer meshes than lines.
    for (std::size_t i = 0; i < lines.size() && i < meshes.size(); ++i)
        BuildGraphStrip(*meshes[i], lines[i].points, plotSize, lineWidth);
    const bool share = choice >= kDriftTraits;
    // An empty history still yields the default range 0..1, whose labels would look like measured
    // values, so they are left blank.
    const bool any = !history.Points().empty();
    if (topLabel) topLabel->SetText(any ? ValueText(range.high, share) : std::string());
    if (bottomLabel) bottomLabel->SetText(any ? ValueText(range.low, share) : std::string());
    if (timeLabel) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d s", static_cast<int>(std::lround(span)));
        timeLabel->SetText(buf);
    }
    // These are what Update compares against. The count alone is not enough, since merging can
    // thin old points while new ones arrive; the last time tells such states apart. -1 stands for
    // an empty history in both places.
    drawnPoints = history.Points().size();
    drawnTime = history.Points().empty() ? -1.0f : history.Points().back().time;
    drawnChoice = choice;
}

void DriftGraph::Update() {
    ShowChoiceText();
    const PopulationRecorder* recorder = PopulationRecorder::Instance;
    if (!recorder) return;
    const auto& pts = recorder->drift.Points();
    const float last = pts.empty() ? -1.0f : pts.back().time;
    if (pts.size() != drawnPoints || last != drawnTime || choice != drawnChoice || meshes.empty())
        Refresh();
}

}  // namespace petri
