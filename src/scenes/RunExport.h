#pragma once
// Sharing the run in the dish: while a run is paused, "Share run" stands where the tools
// were. It writes the run so far as a run file in the data folder's "runs" folder, says
// where, and puts the file's text on the clipboard when it is short enough to paste, so
// another player can paste it into the library's Import and replay it.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiFactory.h"

namespace petri::engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class RunSession;
struct RunRecord;

class RunExport : public engine::Component {
public:
    /// Texts longer than this stay out of the clipboard (the file holds them whole).
    static constexpr std::size_t kClipboardMaxBytes = 64 * 1024;
    /// The folder in the data folder that holds shared runs.
    static constexpr const char* kFolderName = "runs";

    engine::Handle<engine::GameObject> row;
    engine::Handle<engine::Button> BTN_ShareRun;
    engine::Handle<engine::Text> message;
    RunSession* session = nullptr;
    /// Where shared runs are written; empty: the data folder's "runs".
    std::string folder;

    void Start() override;
    void Update() override;
    void Event_Click_ShareRun();

    /// The file a run is shared as: named by the state it ended in, so sharing the same
    /// moment twice writes the same file and two runs never share a name.
    static std::string FileName(const RunRecord& run);

    /// Writes `run` into `folder` (made when missing). The file's path (and its text in
    /// `written`), or nullopt with `error` saying why nothing was written.
    static std::optional<std::string> Write(const RunRecord& run, const std::string& folder,
                                            std::string& error, std::string* written = nullptr);

private:
    void Say(const std::string& text);
    /// Tells where the run was saved and, once the clipboard has answered, whether it holds it.
    void SayCopyOutcome();

    std::string sharedPath;
    bool copyWaiting = false;
};

/// Builds the row in `place` on `panel` (hidden until a recorded run is paused).
RunExport* BuildRunExport(engine::Transform& panel, const engine::UiPlace& place,
                          engine::GameObject& holder, RunSession* session);

}  // namespace petri
