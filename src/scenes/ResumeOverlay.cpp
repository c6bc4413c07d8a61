/*
 * Covers the screen while a saved run is being replayed, and warns once if the rebuilt dish did
 * not match. BuildResumeOverlay makes the shade, box, bar, Cancel button and notice, all hidden at
 * first, and hands them with the session to a component on `holder`. From then on Update polls the
 * session each time it runs: the shade follows CatchingUp, and the bar and percentage follow
 * Progress. The two buttons act through the handlers that Start connects, so the fields have to be
 * filled before Start runs.
 */
#include "scenes/ResumeOverlay.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LanguageManager.h"
#include "scenes/RunSession.h"

namespace petri {

namespace {

using engine::Color;
using engine::UiPlace;

// ---- scene values ----
constexpr Color kShadeColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kBoxColor{0.12f, 0.16f, 0.22f, 0.97f};
constexpr Color kTrackColor{0.2f, 0.24f, 0.3f, 1.0f};
constexpr Color kFillColor{0.3f, 0.75f, 0.5f, 1.0f};
constexpr Color kCancelColor{0.55f, 0.3f, 0.3f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr float kBoxWidth = 820.0f;
constexpr float kBoxHeight = 420.0f;
constexpr float kBarHeight = 50.0f;
constexpr int kTitleFontSize = 44;
constexpr int kButtonFontSize = 40;
// The notice that the rebuilt dish differs: over the dish's upper half, clear of the
// counts and the side list above it.
constexpr Color kNoticeColor{0.45f, 0.22f, 0.12f, 0.95f};
constexpr float kNoticeY = 300.0f;
constexpr float kNoticeWidth = 900.0f;
constexpr float kNoticeHeight = 250.0f;
constexpr float kNoticeMargin = 30.0f;
constexpr int kNoticeFontSize = 38;

}  // namespace

// Connects the buttons that exist; a null one is skipped. The closing Update call puts the shade
// into the state the session asks for straight away, rather than at the next regular update.
void ResumeOverlay::Start() {
    if (BTN_CancelResume) BTN_CancelResume->onClick.AddListener([this] { Event_Click_Cancel(); });
    if (BTN_ResumeNotice) BTN_ResumeNotice->onClick.AddListener([this] { Event_Click_Notice(); });
    Update();
}

// The notice is handled before the early return below, because the shade may already be down when
// the replay reports that it is done. An empty Verified result does not equal a held false, so a
// run without a verdict raises no notice.
void ResumeOverlay::Update() {
    // Told once, at the hand-over: the run plays on from the dish as rebuilt.
    if (!differenceTold && session && session->ReplayDone() &&
        session->Verified() == std::optional<bool>(false)) {
        // Set even if the notice button is missing, and not cleared again here, so a notice the
        // player has tapped away does not come back on the next update.
        differenceTold = true;
        if (BTN_ResumeNotice) BTN_ResumeNotice->GetGameObject().SetActive(true);
    }
    const bool shown = session && session->CatchingUp();
    // Compared first so that SetActive is called only when the state changes, not on each update.
    if (shade && shade->IsActiveSelf() != shown) shade->SetActive(shown);
    if (!shown) return;
    const float progress = session->Progress();
    if (fill) fill->SetFillAmount(progress);
    // Rounded down, so the text does not claim to be finished early: a progress of 0.999 gives
    // 99.9 and shows 99%, and 100% needs a full 1.0.
    if (label)
        label->SetText(LanguageManager::TextOr("simulation_resuming", "Resuming the run") + " " +
                       std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
}

// Does nothing once catching up is over, so a late tap cannot throw the player out of a run that
// has already been handed over. The replay is cancelled before the library scene is requested.
void ResumeOverlay::Event_Click_Cancel() {
    if (!session || !session->CatchingUp()) return;
    session->CancelReplay();
    engine::Engine::Get().LoadScene("Library");
}

void ResumeOverlay::Event_Click_Notice() {
    if (BTN_ResumeNotice) BTN_ResumeNotice->GetGameObject().SetActive(false);
}

namespace {

// Builds the notice as one large button, so a tap anywhere on it dismisses it. It is returned
// switched off; ResumeOverlay::Update switches it on.
engine::Button* BuildDifferenceNotice(engine::Transform& canvas) {
    engine::Button* notice = engine::UiFactory::Button(
        canvas, "BTN_ResumeNotice", "", UiPlace::At(0, kNoticeY, kNoticeWidth, kNoticeHeight),
        kNoticeColor);
    if (auto* image = notice->GetGameObject().GetComponent<engine::Image>())
        image->SetShape(engine::Image::Shape::RoundedRectangle);
    if (engine::Transform* caption = notice->GetTransform().GetChild(0))
        if (auto* text = caption->GetGameObject().GetComponent<engine::Text>()) {
            caption->GetGameObject().SetName("ResumeNoticeText");
            // The margins leave the text 840 by 190 inside the 900 by 250 notice. The cast is
            // unchecked and relies on the caption, as a UI element, having a RectTransform.
            UiPlace::Fill(kNoticeMargin, kNoticeMargin, kNoticeMargin, kNoticeMargin)
                .ApplyTo(static_cast<engine::RectTransform&>(*caption));
            text->SetText(LanguageManager::TextOr(
                "simulation_resume_differs",
                "This run was not rebuilt exactly as it was played. It goes on from here as "
                "rebuilt."));
            text->SetWrap(true);
            text->SetColor(kTextColor);
            text->SetFontSize(kNoticeFontSize);
        }
    notice->GetGameObject().SetActive(false);
    return notice;
}

}  // namespace

ResumeOverlay* BuildResumeOverlay(engine::Transform& canvas, engine::GameObject& holder,
                                  RunSession* session) {
    engine::Image* shade = engine::UiFactory::Panel(canvas, "ResumeShade", UiPlace::Fill(), kShadeColor);
    engine::Image* box = engine::UiFactory::Panel(shade->GetTransform(), "ResumeBox",
                                                  UiPlace::At(0, 0, kBoxWidth, kBoxHeight), kBoxColor);
    box->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = box->GetTransform();
    engine::Text* label = engine::UiFactory::Label(t, "ResumeText", "", UiPlace::TopRow(30, 90),
                                                   kTitleFontSize);
    label->SetColor(kTextColor);
    // The track and the bar below share one place, 700 wide (820 less 60 on each side), so the
    // unfilled part of the bar shows the track. A change to one place has to be made to the other.
    engine::UiFactory::Panel(t, "ResumeTrack", UiPlace::TopLeft(60, 160, kBoxWidth - 120, kBarHeight),
                             kTrackColor);
    engine::Image* fill = engine::UiFactory::Bar(
        t, "ResumeBar", UiPlace::TopLeft(60, 160, kBoxWidth - 120, kBarHeight), kFillColor, 0.0f);
    // The left edge is 820 / 2 - 160 = 250, which centres the 320 wide button in the box.
    engine::Button* cancel = engine::UiFactory::Button(
        t, "BTN_CancelResume", LanguageManager::TextOr("ui_cancel", "Cancel"),
        UiPlace::TopLeft(kBoxWidth / 2 - 160, 270, 320, 110), kCancelColor);
    if (engine::Transform* caption = cancel->GetTransform().GetChild(0))
        if (auto* c = caption->GetGameObject().GetComponent<engine::Text>()) {
            c->SetColor(kTextColor);
            c->SetFontSize(kButtonFontSize);
        }
    auto* overlay = holder.AddComponent<ResumeOverlay>();
    overlay->shade = &shade->GetGameObject();
    overlay->fill = fill;
    overlay->label = label;
    overlay->BTN_CancelResume = cancel;
    overlay->BTN_ResumeNotice = BuildDifferenceNotice(canvas);
    overlay->session = session;
    // Hidden until Update sees the session catching up. Only the shade's object is switched, and
    // the box and its contents go with it as its children.
    shade->GetGameObject().SetActive(false);
    return overlay;
}

}  // namespace petri
