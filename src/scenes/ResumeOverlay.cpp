#include "scenes/ResumeOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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

}  // namespace

void ResumeOverlay::Start() {
    if (BTN_CancelResume) BTN_CancelResume->onClick.AddListener([this] { Event_Click_Cancel(); });
    Update();
}

void ResumeOverlay::Update() {
    const bool shown = session && session->CatchingUp();
    if (shade && shade->IsActiveSelf() != shown) shade->SetActive(shown);
    if (!shown) return;
    const float progress = session->Progress();
    if (fill) fill->SetFillAmount(progress);
    if (label)
        label->SetText(LanguageManager::TextOr("simulation_resuming", "Resuming the run") + " " +
                       std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%");
}

void ResumeOverlay::Event_Click_Cancel() {
    if (!session || !session->CatchingUp()) return;
    session->CancelReplay();
    engine::Engine::Get().LoadScene("Library");
}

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
    engine::UiFactory::Panel(t, "ResumeTrack", UiPlace::TopLeft(60, 160, kBoxWidth - 120, kBarHeight),
                             kTrackColor);
    engine::Image* fill = engine::UiFactory::Bar(
        t, "ResumeBar", UiPlace::TopLeft(60, 160, kBoxWidth - 120, kBarHeight), kFillColor, 0.0f);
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
    overlay->session = session;
    shade->GetGameObject().SetActive(false);
    return overlay;
}

}  // namespace petri
