/*
 * Shows a strip that offers to resume the run kept in the session's save file. BuildSavedRunStrip
 * creates the widgets and hands them, with the session, to the component. Start then waits for
 * pending saves, hides the strip if there is no file, and otherwise reads it once. ShowTexts turns
 * the result into a summary or an error, and Update calls it again when the language changes. A
 * click passes the run to the session and loads "Main".
 */
#include "scenes/SavedRunPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LanguageManager.h"
#include "scenes/RunSession.h"

namespace petri {

namespace {

using engine::Color;
using engine::UiPlace;

// ---- scene values ----
constexpr float kStripHeight = 120.0f;
constexpr float kStripMargin = 30.0f;
constexpr float kResumeWidth = 260.0f;
constexpr int kLabelFontSize = 32;
constexpr int kButtonFontSize = 40;
constexpr Color kStripColor{0.12f, 0.17f, 0.24f, 0.96f};
constexpr Color kResumeColor{0.25f, 0.62f, 0.38f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kWarningColor{1.0f, 0.8f, 0.45f, 1.0f};
constexpr double kFramesPerSecond = 60.0;

}  // namespace

std::string SavedRunPanel::Describe(const RunRecord& run, const char* leadKey,
                                    const char* leadFallback) {
    std::string names;
    for (const RunDesign& d : run.designs) {
        if (!names.empty()) names += ", ";
        // A design without a name is listed by its id.
        names += d.design.name.value_or(d.id);
    }
    // Minutes and seconds always, so a short run does not read as a bare number.
    const long seconds = std::lround(static_cast<double>(run.frames) / kFramesPerSecond);
    char length[32];
    // For example, 5400 frames are 90 seconds and give "01:30", while 219600 frames are 3660
    // seconds and give "1:01:00".
    if (seconds < 3600) {
        std::snprintf(length, sizeof length, "%02ld:%02ld", seconds / 60, seconds % 60);
    } else {
        std::snprintf(length, sizeof length, "%ld:%02ld:%02ld", seconds / 3600,
                      (seconds / 60) % 60, seconds % 60);
    }
    return LanguageManager::TextOr(leadKey, leadFallback) + " " + length + " · " + names;
}

void SavedRunPanel::Start() {
    if (BTN_Resume) BTN_Resume->onClick.AddListener([this] { Event_Click_Resume(); });
    const std::string path = session ? session->SavePath() : std::string();
    // The dish just left may still be writing its last save: the strip shows that one.
    if (session) session->FinishSaves();
    // Tested only after FinishSaves, so a save still being written is not missed. Without a
    // session the path is empty and the strip hides too.
    if (path.empty() || !engine::TextFile::Exists(path)) {
        GetGameObject().SetActive(false);
        return;
    }
    // If the read fails, saved stays empty and readError holds the reason; ShowTexts chooses its
    // text by that.
    saved = RunFile::ReadFile(path, readError);
    ShowTexts();
}

void SavedRunPanel::Update() {
    if (DataCenter::currentLanguage != shownIn) ShowTexts();
}

void SavedRunPanel::ShowTexts() {
    shownIn = DataCenter::currentLanguage;
    if (BTN_Resume)
        if (engine::Transform* caption = BTN_Resume->GetTransform().GetChild(0))
            if (auto* c = caption->GetGameObject().GetComponent<engine::Text>())
                c->SetText(LanguageManager::TextOr("library_resume", "Resume"));
    if (!label) return;
    if (saved) {
        label->SetText(Describe(*saved));
    } else {
        // Nothing is lost by saying so: the file stays as it is until a new run is saved.
        label->SetText(LanguageManager::TextOr("library_saved_run_bad",
                                               "The saved run cannot be resumed") +
                       ": " + readError);
        label->SetColor(kWarningColor);
        // Nothing here shows the button again, since the file is read only in Start.
        if (BTN_Resume) BTN_Resume->GetGameObject().SetActive(false);
    }
}

void SavedRunPanel::Event_Click_Resume() {
    if (!saved || !session) return;
    // The session must receive the run before the scene change is requested.
    session->Resume(*saved);
    engine::Engine::Get().LoadScene("Main");
}

SavedRunPanel* BuildSavedRunStrip(engine::Transform& panel, float bottom, RunSession* session) {
    UiPlace place;
    place.anchorMin = {0.0f, 0.0f};
    place.anchorMax = {1.0f, 0.0f};
    place.pivot = {0.5f, 0.0f};
    place.position = {0.0f, bottom};
    // The anchors span the parent's width, so the negative width is an inset: 60 units less, 30 on
    // each side.
    place.size = {-2.0f * kStripMargin, kStripHeight};
    engine::Image* strip = engine::UiFactory::Panel(panel, "SavedRun", place, kStripColor);
    strip->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = strip->GetTransform();
    auto* view = strip->GetGameObject().AddComponent<SavedRunPanel>();
    // The right inset of 300 clears the button, which covers the strip from 15 to 275 units off
    // its right edge, leaving a gap of 25.
    UiPlace text = UiPlace::Fill(30.0f, 0.0f, kResumeWidth + 40.0f, 0.0f);
    engine::Text* label = engine::UiFactory::Label(t, "SavedRunText", "", text, kLabelFontSize,
                                                   engine::TextAnchor::MiddleLeft);
    label->SetColor(kTextColor);
    UiPlace button;
    button.anchorMin = button.anchorMax = {1.0f, 0.5f};
    button.pivot = {1.0f, 0.5f};
    button.position = {-15.0f, 0.0f};
    button.size = {kResumeWidth, kStripHeight - 24.0f};
    engine::Button* resume = engine::UiFactory::Button(
        t, "BTN_Resume", LanguageManager::TextOr("library_resume", "Resume"), button, kResumeColor);
    if (engine::Transform* caption = resume->GetTransform().GetChild(0))
        if (auto* c = caption->GetGameObject().GetComponent<engine::Text>()) {
            c->SetColor(kTextColor);
            c->SetFontSize(kButtonFontSize);
        }
    // Start uses these three fields, so they must be set before it runs.
    view->label = label;
    view->BTN_Resume = resume;
    view->session = session;
    return view;
}

}  // namespace petri
