#pragma once
// Draws the population history as lines: one per chosen design in its name plate's
// colour, one for the spores and a faint one at the population cap. The lines are flat
// meshes that a camera of their own draws into the texture the graph panel shows; they
// are rebuilt while the panel is open and the history has grown.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "simulation/PopulationHistory.h"

namespace petri::engine {
class GameObject;
class Mesh;
class Text;
}  // namespace petri::engine

namespace petri {

/// One line of the graph, in the plot's 0..1 square (x the run's time, y the count).
struct GraphLine {
    std::vector<engine::Vec2> points;
};

class PopulationGraph : public engine::Component {
public:
    /// Where the line meshes live (a scene value); their camera draws only its layer.
    engine::Handle<engine::GameObject> plotRoot;
    /// Size of the plot in plot-root units, and the lines' thickness.
    engine::Vec2 plotSize{1.9f, 0.9f};
    float lineWidth = 0.018f;
    /// Colours of the designs' lines (in the order of the run's designs), the spores' and
    /// the cap's.
    std::vector<engine::Color> designColors;
    engine::Color sporeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color capColor{1.0f, 1.0f, 1.0f, 0.25f};
    /// The axis captions: the largest count shown and the time shown.
    engine::Handle<engine::Text> countLabel;
    engine::Handle<engine::Text> timeLabel;

    void Update() override;
    /// Rebuilds every line from the recorder's history now.
    void Refresh();

    /// The lines of `history`: each design's live count, then the spores, then the cap.
    /// Counts are scaled by the larger of the cap and the history's peak (with a little
    /// headroom), time by the later of its last point and a minute.
    static std::vector<GraphLine> Lines(const PopulationHistory& history, std::int32_t cap);
    /// The count at the top of the plot and the time at its right end.
    static float CountScale(const PopulationHistory& history, std::int32_t cap);
    static float TimeScale(const PopulationHistory& history);

private:
    void EnsureRenderers(std::size_t lines);

    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::size_t drawnPoints = 0;
    float drawnTime = -1.0f;
};

}  // namespace petri
