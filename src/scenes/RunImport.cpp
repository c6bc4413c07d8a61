/*
 * Holds a pasted run between reading and replaying it: Read parses and describes it, and Replay
 * hands it to the session and loads the dish scene.
 */
#include "scenes/RunImport.h"

#include "engine/core/Engine.h"
#include "scenes/RunSession.h"
#include "scenes/SavedRunPanel.h"

namespace petri {

bool RunImport::IsRun(std::string_view text) const { return RunFile::LooksLikeRun(text); }

bool RunImport::Read(std::string_view text, std::string& description, std::string& error) {
    // Dropped first, so a failed Read cannot leave an earlier run ready for Replay.
    offered.reset();
    if (!session) {
        error = "runs cannot be replayed here";
        return false;
    }
    auto run = RunFile::ReadPasted(text, error);
    if (!run) return false;
    description = SavedRunPanel::Describe(*run, "library_shared_run", "Run");
    offered = std::move(run);
    return true;
}

void RunImport::Replay() {
    if (!offered || !session) return;
    session->ReplayShared(std::move(*offered));
    // Moving the record out leaves the optional still engaged; without the reset a second Replay
    // would pass on an emptied run.
    offered.reset();
    engine::Engine::Get().LoadScene("Main");
}

}  // namespace petri
