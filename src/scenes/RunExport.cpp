/*
 * Offers a paused run for sharing: it saves the run as a file and, when the text is short enough,
 * copies it too. BuildRunExport wires the row, button, label and session into a RunExport
 * component, whose Update shows or hides the row as the session and the game flags change. A click
 * goes through the static Write, which serialises with RunFile and stores the text. The clipboard
 * may answer later, so copyWaiting and sharedPath carry the pending result from the click to later
 * Updates.
 */
#include "scenes/RunExport.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/FileWriter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "scenes/RunFile.h"
#include "scenes/RunSession.h"

namespace petri {

namespace {

using engine::Color;
using engine::UiPlace;

// ---- scene values ----
constexpr float kButtonWidth = 260.0f;
constexpr float kGap = 20.0f;
constexpr int kButtonFontSize = 32;
constexpr int kMessageFontSize = 24;
constexpr Color kButtonColor{0.2f, 0.45f, 0.62f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kNoticeColor{1.0f, 0.8f, 0.45f, 1.0f};

// Puts the path where the translated text has its first "{0}", so "Saved as {0}" with "runs/a.run"
// becomes "Saved as runs/a.run". A translation without the marker is shown unchanged, with no
// path.
std::string WithPath(const char* key, const char* fallback, const std::string& path) {
    std::string text = LanguageManager::TextOr(key, fallback);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, path);
    return text;
}

}  // namespace

std::string RunExport::FileName(const RunRecord& run) {
    // The name takes 24 characters and a terminator, well inside 40. The hash is padded to 16 hex
    // digits, so 0x2a gives "run-000000000000002a.run".
    char name[40];
    std::snprintf(name, sizeof name, "run-%016llx.run",
                  static_cast<unsigned long long>(run.stateHash));
    return name;
}

std::optional<std::string> RunExport::Write(const RunRecord& run, const std::string& where,
                                            std::string& error, std::string* written) {
    // The text is made before the disk is touched, so a design that cannot be encoded leaves no
    // folder behind. RunFile::Write has already filled error in that case.
    const auto text = RunFile::Write(run, error);
    if (!text) return std::nullopt;
    std::error_code ec;
    // A folder that already exists is not an error here, so repeated shares pass.
    std::filesystem::create_directories(where, ec);
    if (ec) {
        error = "the folder " + where + " cannot be made: " + ec.message();
        return std::nullopt;
    }
    const std::string path = (std::filesystem::path(where) / FileName(run)).string();
    try {
        engine::FileWriter::WriteAtomic(path, *text);
    } catch (const std::system_error& e) {
        error = e.what();
        return std::nullopt;
    }
    // Filled only after the file write has returned normally, so on failure the caller's string is
    // left as it was.
    if (written) *written = *text;
    return path;
}

void RunExport::Start() {
    if (BTN_ShareRun) BTN_ShareRun->onClick.AddListener([this] { Event_Click_ShareRun(); });
    // Sets the row's visibility at once instead of leaving it for the next update.
    Update();
}

void RunExport::Update() {
    // Polled ahead of the early return below, which is taken whenever the row's visibility is
    // unchanged; after it, a late clipboard answer would go unnoticed.
    if (copyWaiting) SayCopyOutcome();
    // A run's moment can be shared once it has one: started, paused, and the player's.
    const bool shown = session && session->Recording() && DataCenter::gameStart &&
                       DataCenter::gamePause && session->Frame() > 0;
    // Going on only when visibility changes keeps the message hiding below from wiping a fresh
    // message on every update.
    if (!row || row->IsActiveSelf() == shown) return;
    row->SetActive(shown);
    // What the last share said belongs to that pause.
    if (message) message->GetGameObject().SetActive(false);
}

void RunExport::Event_Click_ShareRun() {
    if (!session || !session->Recording()) return;
    const std::string where =
        folder.empty() ? engine::AppFolders::PrivateDataFolder() + "/" + kFolderName : folder;
    std::string error;
    std::string text;
    const auto path = Write(session->Record(), where, error, &text);
    if (!path) {
        Say(LanguageManager::TextOr("simulation_run_share_failed", "The run could not be saved:") +
            " " + error);
        engine::Haptics::Impact(engine::HapticImpact::Heavy);
        return;
    }
    if (text.size() <= kClipboardMaxBytes) {
        engine::Clipboard::SetText(text);
        // The path and the flag must be set before SayCopyOutcome runs: it reads the path, and it
        // clears the flag if the clipboard has already answered. Setting the flag afterwards would
        // keep a finished copy polling.
        sharedPath = *path;
        copyWaiting = true;
        SayCopyOutcome();
    } else {
        Say(WithPath("simulation_run_shared_file_only",
                     "Saved as {0}; it is too long for the clipboard", *path));
    }
    engine::Haptics::Impact(engine::HapticImpact::Light);
}

void RunExport::SayCopyOutcome() {
    switch (engine::Clipboard::LastCopy()) {
    case engine::ClipboardCopy::Waiting:
        Say(WithPath("simulation_run_saved", "Saved as {0}", sharedPath));
        // Returns with copyWaiting still set, so Update asks again; the other two outcomes fall
        // through to clear it.
        return;
    case engine::ClipboardCopy::Copied:
        Say(WithPath("simulation_run_shared", "Saved as {0} and copied to the clipboard", sharedPath));
        break;
    case engine::ClipboardCopy::Refused:
        Say(WithPath("simulation_run_shared_not_copied",
                     "Saved as {0}; the clipboard refused it: copy it by hand", sharedPath));
        break;
    }
    copyWaiting = false;
}

void RunExport::Say(const std::string& text) {
    if (!message) return;
    message->SetText(text);
    message->GetGameObject().SetActive(true);
}

// The component goes on holder, not on the row, so it does not sit on the object it switches off.
// A null session is accepted and keeps the row hidden.
RunExport* BuildRunExport(engine::Transform& panel, const UiPlace& place,
                          engine::GameObject& holder, RunSession* session) {
    engine::RectTransform* area = engine::UiFactory::Rect(panel, "ShareRunRow", place);
    engine::Transform& t = area->GetTransform();
    const float height = place.size.y;
    engine::Button* button = engine::UiFactory::Button(
        t, "BTN_ShareRun", LanguageManager::TextOr("simulation_share_run", "Share run"),
        UiPlace::TopLeft(0, 0, kButtonWidth, height), kButtonColor);
    if (engine::Transform* caption = button->GetTransform().GetChild(0))
        if (auto* c = caption->GetGameObject().GetComponent<engine::Text>()) {
            c->SetColor(kTextColor);
            c->SetFontSize(kButtonFontSize);
        }
    // The label takes what the button and gap leave: in a row 900 wide it starts at 280 and is 620
    // wide.
    engine::Text* message = engine::UiFactory::Label(
        t, "ShareRunMessage", "",
        UiPlace::TopLeft(kButtonWidth + kGap, 0, place.size.x - kButtonWidth - kGap, height),
        kMessageFontSize, engine::TextAnchor::MiddleLeft);
    message->SetColor(kNoticeColor);
    message->GetGameObject().SetActive(false);
    auto* share = holder.AddComponent<RunExport>();
    share->row = &area->GetGameObject();
    share->BTN_ShareRun = button;
    share->message = message;
    share->session = session;
    area->GetGameObject().SetActive(false);
    return share;
}

}  // namespace petri
