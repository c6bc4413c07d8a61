#pragma once
// Draws how one heritable trait (or the share of one smell signal) drifted in each chosen
// design over the run: one line per design in its identity colour, from the recorder's
// drift history. The player steps through the traits and the seven signal shares with the
// two arrow buttons beside the caption. The lines are flat meshes that a camera of their
// own draws into the texture the drift panel shows; they are rebuilt while the panel is
// open and the history has grown or another trait was chosen.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "simulation/DriftHistory.h"
#include "simulation/PopulationGraph.h"

namespace petri::engine {
class Button;
class GameObject;
class Mesh;
class Text;
}  // namespace petri::engine

namespace petri {

class DriftGraph : public engine::Component {
public:
    /// What can be shown: the ten traits, then the share of each signal.
    static constexpr std::size_t kChoices = kDriftTraits + kDriftSignals;

    // ---- scene values ----
    /// Where the line meshes live; their camera draws only its layer.
    engine::Handle<engine::GameObject> plotRoot;
    engine::Vec2 plotSize{1.9f, 0.9f};
    float lineWidth = 0.018f;
    /// Colours of the designs' lines, in the order of the run's designs.
    std::vector<engine::Color> designColors;
    engine::Handle<engine::Text> choiceLabel;
    /// The values at the top and the bottom of the plot, and the time at its right end.
    engine::Handle<engine::Text> topLabel;
    engine::Handle<engine::Text> bottomLabel;
    engine::Handle<engine::Text> timeLabel;
    engine::Handle<engine::Button> BTN_Previous;
    engine::Handle<engine::Button> BTN_Next;

    void Start() override;
    void Update() override;
    /// Rebuilds the lines and captions from the recorder's history now.
    void Refresh();

    std::size_t Choice() const { return choice; }
    /// Steps to the next (or previous) trait, wrapping round.
    void Event_Click_Next();
    void Event_Click_Previous();

    /// The caption of a choice in the loaded language ("Top speed", "Share giving off beta").
    static std::string ChoiceText(std::size_t choice);
    /// The value of `choice` in one design's drift (a mean or a share; NaN: none).
    static float Value(const DesignDrift& drift, std::size_t choice);

    struct Range {
        float low = 0.0f;
        float high = 1.0f;
    };
    /// The values the plot spans for `choice`: shares always 0..1; traits the lowest to
    /// the highest value shown, widened a little (and never below 0 for traits that never
    /// go there), or a small band round a value that never changed.
    static Range ValueRange(const DriftHistory& history, std::size_t choice);
    /// One line per design in the plot's 0..1 square: x the run's time over `timeSpan`,
    /// y the value within `range`; a stretch where a design had no unit is a gap (NaN).
    static std::vector<GraphLine> Lines(const DriftHistory& history, std::size_t choice,
                                        Range range, float timeSpan);

private:
    void EnsureRenderers(std::size_t lines);
    void ShowChoiceText();

    std::size_t choice = 0;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::size_t drawnPoints = 0;
    float drawnTime = -1.0f;
    std::size_t drawnChoice = kChoices;
    std::size_t shownChoice = kChoices;
    LanguageType shownLanguage{};
};

}  // namespace petri
