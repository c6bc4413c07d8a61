/*
 * Lets the player pick an earlier second of a paused run and go back to it. BuildRewindRow makes
 * the slider, time label and button and gives them to a component on `holder`. Update shows the
 * row only while rewinding is possible and keeps the label in step with the slider. Label and
 * button both take their moment from TargetFrame, so the time shown is the time that is asked for,
 * except at zero, where the click asks for frame 1.
 */
#include "scenes/RewindControl.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LanguageManager.h"
#include "scenes/RunSession.h"

namespace petri {

namespace {

using engine::Color;
using engine::UiPlace;

// ---- scene values ----
constexpr float kRowWidth = 860.0f;
constexpr float kRowHeight = 120.0f;
constexpr float kRowGap = 16.0f;
constexpr float kSliderWidth = 400.0f;
constexpr float kLabelWidth = 200.0f;
constexpr float kButtonWidth = 200.0f;
constexpr int kFontSize = 32;
constexpr Color kRowColor{0.1f, 0.14f, 0.2f, 0.96f};
constexpr Color kButtonColor{0.2f, 0.45f, 0.62f, 1.0f};
constexpr Color kTextColor{0.95f, 0.97f, 1.0f, 1.0f};
// Used in both directions, frames to whole seconds and back, and also as the least length of run
// that can be rewound.
constexpr std::uint64_t kFramesPerSecond = 60;

// Minutes and seconds with no hours field: 125 gives "02:05" and 3725 gives "62:05". Even the
// largest 64-bit count needs only 22 characters with its terminator, so 24 are enough.
std::string Clock(std::uint64_t seconds) {
    char text[24];
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

}  // namespace

void RewindControl::Start() {
    if (BTN_Rewind) BTN_Rewind->onClick.AddListener([this] { Event_Click_Rewind(); });
    Update();
}

// Drops the unfinished second first, then rounds the slider's share of the rest down. At frame
// 7530 the run has 125 whole seconds; a slider at 0.5 gives 62.5, so 62, which is frame 3720. At
// 1.0 it gives frame 7500, not 7530. Without a session or slider the result is 0.
std::uint64_t RewindControl::TargetFrame() const {
    if (!session || !slider) return 0;
    const std::uint64_t seconds = session->Frame() / kFramesPerSecond;
    const double chosen = std::floor(static_cast<double>(slider->Value()) * static_cast<double>(seconds));
    return static_cast<std::uint64_t>(chosen) * kFramesPerSecond;
}

void RewindControl::Update() {
    // Only a paused run with a second behind it can go back.
    const bool shown = session && session->Recording() && DataCenter::gameStart &&
                       DataCenter::gamePause && session->Frame() >= kFramesPerSecond;
    if (row && row->IsActiveSelf() != shown) row->SetActive(shown);
    if (!shown || !label) return;
    // Read afresh on each update, so the slider needs no change listener of its own.
    label->SetText(Clock(TargetFrame() / kFramesPerSecond));
}

void RewindControl::Event_Click_Rewind() {
    if (!session) return;
    // Frame 0 is the scene before its first frame: the earliest point is frame 1.
    const std::uint64_t target = TargetFrame() > 0 ? TargetFrame() : 1;
    // The scene is loaded again only if the session accepts the target; otherwise the player stays
    // in the paused run as it is.
    if (session->RewindTo(target)) engine::Engine::Get().LoadScene("Main");
}

RewindControl* BuildRewindRow(engine::Transform& panel, engine::GameObject& holder,
                              RunSession* session) {
    UiPlace place;
    // Anchored to the middle of the panel's bottom edge and hung from its own top edge, so the row
    // starts 16 below the panel whatever the panel's height.
    place.anchorMin = place.anchorMax = {0.5f, 0.0f};
    place.pivot = {0.5f, 1.0f};
    place.position = {0.0f, -kRowGap};
    place.size = {kRowWidth, kRowHeight};
    engine::Image* row = engine::UiFactory::Panel(panel, "RewindRow", place, kRowColor);
    row->SetShape(engine::Image::Shape::RoundedRectangle);
    engine::Transform& t = row->GetTransform();
    // Centres the 60 high slider in the 120 high row, at 30. Across the row the slider spans 30 to
    // 430, the label 440 to 640 and the button 640 + 20 to 840, so a change to one width has to
    // leave room for the others.
    const float top = (kRowHeight - 60.0f) / 2.0f;
    engine::Slider* slider =
        engine::UiFactory::Slider(t, "slider_Rewind", UiPlace::TopLeft(30, top, kSliderWidth, 60), 1.0f);
    engine::Text* label = engine::UiFactory::Label(
        t, "RewindTime", "", UiPlace::TopLeft(40 + kSliderWidth, 0, kLabelWidth, kRowHeight), kFontSize);
    label->SetColor(kTextColor);
    engine::Button* button = engine::UiFactory::Button(
        t, "BTN_Rewind", LanguageManager::TextOr("simulation_rewind", "Rewind"),
        UiPlace::TopLeft(kRowWidth - kButtonWidth - 20, 15, kButtonWidth, kRowHeight - 30), kButtonColor);
    if (engine::Transform* caption = button->GetTransform().GetChild(0))
        if (auto* c = caption->GetGameObject().GetComponent<engine::Text>()) {
            c->SetColor(kTextColor);
            c->SetFontSize(kFontSize);
        }
    auto* control = holder.AddComponent<RewindControl>();
    control->row = &row->GetGameObject();
    control->slider = slider;
    control->label = label;
    control->BTN_Rewind = button;
    control->session = session;
    row->GetGameObject().SetActive(false);
    return control;
}

}  // namespace petri
