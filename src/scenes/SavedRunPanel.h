#pragma once
// The library's strip for the run saved when the player last left the dish: which designs
// it has and how long it ran, with Resume. It sits above the button bar, outside the grid:
// a saved run is never a card, an index entry or a unit file, and it selects nothing.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "domain/DataCenter.h"
#include "scenes/RunFile.h"

namespace petri::engine {
class Button;
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class RunSession;

class SavedRunPanel : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Button> BTN_Resume;
    /// Where saved runs live and who replays them; null: the strip stays hidden.
    RunSession* session = nullptr;

    /// Reads the saved run and shows the strip (or hides it when there is none).
    void Start() override;
    /// Tells the strip again in the player's language once it changes (the settings panel
    /// changes it while the library stays built).
    void Update() override;
    /// Rebuilds the saved run in the dish, paused where it was left.
    void Event_Click_Resume();

    /// "Saved run 01:23 · coccus, phage": the run's length in simulated time and its designs,
    /// after the text of `leadKey` (or `leadFallback` where the language lacks it).
    static std::string Describe(const RunRecord& run, const char* leadKey = "library_saved_run",
                                const char* leadFallback = "Saved run");

private:
    void ShowTexts();

    std::optional<RunRecord> saved;
    std::string readError;
    LanguageType shownIn = LanguageType::English;
};

/// Builds the strip under `panel`, its bottom edge `bottom` units above the screen's.
SavedRunPanel* BuildSavedRunStrip(engine::Transform& panel, float bottom, RunSession* session);

}  // namespace petri
