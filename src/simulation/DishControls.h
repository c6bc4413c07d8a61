#pragma once
// The dish's conveniences beyond the run controls: the population graph's panel and the
// trait drift panel beside it (one open at a time), the run
// speed (x1, x2, x4), the banner of a paused run, and the desktop keys (Space pauses and
// resumes, Escape closes an open panel, 1, 2 and 4 set the speed).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Button;
class GameObject;
class Text;
}  // namespace petri::engine

namespace petri {

class DishControls : public engine::Component {
public:
    /// The scene's instance; set in Awake, cleared when it is destroyed.
    static inline DishControls* Instance = nullptr;

    // ---- scene values ----
    engine::Handle<engine::Button> BTN_Graph;
    engine::Handle<engine::GameObject> graphPanel;
    /// The graph's own camera and lines; shown only while the panel is open.
    engine::Handle<engine::GameObject> graphView;
    engine::Handle<engine::Button> btn_graphClose;
    /// On the graph's panel: shows the trait drift in its place.
    engine::Handle<engine::Button> BTN_Drift;
    engine::Handle<engine::GameObject> driftPanel;
    /// The drift plot's own camera and lines; shown only while its panel is open.
    engine::Handle<engine::GameObject> driftView;
    /// On the drift panel: back to the population graph, and close.
    engine::Handle<engine::Button> btn_driftBack;
    engine::Handle<engine::Button> btn_driftClose;
    engine::Handle<engine::Button> BTN_Speed;
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::GameObject> pausedBanner;
    /// What to do next, while no run is going: Start, the library, or a larger cap.
    engine::Handle<engine::Text> dishHint;

    /// The language key of the hint the dish shows now; empty: none.
    std::string HintKey() const;

    /// The speeds the speed button steps through.
    static constexpr std::array<int, 3> kSpeeds{1, 2, 4};

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Leaving the dish puts game time back to normal speed.
    void OnDestroy() override;

    /// Each shown frame runs `speed` simulation frames of the usual length, so the run is
    /// the same run as at x1, only sooner. Values other than 1, 2 and 4 are ignored.
    void SetSpeed(int speed);
    int Speed() const { return speed; }
    /// The player asks for a speed (button or key): through the run's inputs when it is
    /// recorded, at once otherwise.
    void AskSpeed(int speed);
    /// The speed button's path: x1 -> x2 -> x4 -> x1.
    void Event_Click_Speed();
    void Event_Click_Graph();
    bool GraphOpen() const;
    /// Opening either graph panel closes the other.
    void SetGraphOpen(bool open);
    bool DriftOpen() const;
    void SetDriftOpen(bool open);
    /// A panel built beside these controls that Escape closes too, tried before the info
    /// panel: `closeIfOpen` closes it and says so, or says it was not open.
    void AddEscapeClose(std::function<bool()> closeIfOpen);

private:
    void PressRunButton();
    void ShowHint();
    void CloseTopPanel();

    int speed = 1;
    std::string hintShown;
    std::vector<std::function<bool()>> escapeClosers;
};

}  // namespace petri
