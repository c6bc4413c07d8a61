/*
 * Wires the settings panel's buttons to their actions and fades the panel in and out over the
 * library. A language click only records the choice, while closing loads it, rewrites the
 * library's labels and then starts the fade. A sharpness click takes effect at once: the engine's
 * FrameSharpness holds the level in use, and the button colours are redrawn from it. Opening and
 * closing share one CanvasGroup fade, whose completion hides either the library canvas or the
 * panel.
 */
#include "library/MicroSetting.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/LibraryManager.h"
#include "library/SharpnessPreference.h"
#include "localisation/LanguageManager.h"

namespace petri {

void MicroSetting::Start() {
    RegisterButtons();
    if (sharpnessRow) sharpnessRow->SetActive(Sharpness() != nullptr);
    ShowSharpness();
}

// Null before the engine exists or when it has no FrameSharpness, so callers look it up afresh and
// test it on each use.
engine::FrameSharpness* MicroSetting::Sharpness() const {
    return engine::Engine::Exists() ? engine::Engine::Get().GetSystem<engine::FrameSharpness>() : nullptr;
}

void MicroSetting::RegisterButtons() {
    const std::pair<engine::Handle<engine::Button>&, void (MicroSetting::*)()> wiring[] = {
        {BTN_ChineseSimplified, &MicroSetting::Event_Click_ChineseSimplified},
        {BTN_ChineseTraditional, &MicroSetting::Event_Click_ChineseTraditional},
        {BTN_English, &MicroSetting::Event_Click_English},
        {BTN_Korean, &MicroSetting::Event_Click_Korean},
        {BTN_Japanese, &MicroSetting::Event_Click_Japanese},
        {BTN_Close, &MicroSetting::Event_Click_Close},
    };
    // The handler is copied into the lambda because the table is local and gone by the time a
    // click arrives.
    for (const auto& [button, handler] : wiring)
        if (button) button->onClick.AddListener([this, h = handler] { (this->*h)(); });
    const std::pair<engine::Handle<engine::Button>&, engine::Sharpness> levels[] = {
        {BTN_SharpnessLow, engine::Sharpness::Low},
        {BTN_SharpnessStandard, engine::Sharpness::Standard},
        {BTN_SharpnessHigh, engine::Sharpness::High},
    };
    for (const auto& [button, level] : levels)
        if (button) button->onClick.AddListener([this, l = level] { Event_Click_Sharpness(l); });
}

// Without a FrameSharpness nothing is saved either. The redraw comes last because it reads the
// level back from the system.
void MicroSetting::Event_Click_Sharpness(engine::Sharpness level) {
    engine::FrameSharpness* sharpness = Sharpness();
    if (!sharpness) return;
    sharpness->SetLevel(level);
    SharpnessPreference::Save(level);
    ShowSharpness();
}

void MicroSetting::ShowSharpness() {
    const engine::FrameSharpness* sharpness = Sharpness();
    if (!sharpness) return;
    const std::pair<engine::Handle<engine::Button>&, engine::Sharpness> levels[] = {
        {BTN_SharpnessLow, engine::Sharpness::Low},
        {BTN_SharpnessStandard, engine::Sharpness::Standard},
        {BTN_SharpnessHigh, engine::Sharpness::High},
    };
    for (const auto& [button, level] : levels)
        if (button)
            if (auto* image = button->GetGameObject().GetComponent<engine::Image>())
                image->SetColor(level == sharpness->Level() ? chosenColor : otherColor);
}

void MicroSetting::ChooseLanguage(LanguageType language) {
    // Only remembered here; the texts change when the panel closes.
    LanguageManager::ChangeLanguage(language, false);
}

void MicroSetting::Event_Click_ChineseSimplified() { ChooseLanguage(LanguageType::ChineseSimplified); }
void MicroSetting::Event_Click_ChineseTraditional() {
    ChooseLanguage(LanguageType::ChineseTraditional);
}
void MicroSetting::Event_Click_English() { ChooseLanguage(LanguageType::English); }
void MicroSetting::Event_Click_Japanese() { ChooseLanguage(LanguageType::Japanese); }
void MicroSetting::Event_Click_Korean() { ChooseLanguage(LanguageType::Korean); }

// The language has to be loaded before the labels are rewritten, since the clicks so far only
// recorded it.
void MicroSetting::Event_Click_Close() {
    LanguageManager::LoadLanguages();
    if (LibraryManager::Instance)
        LanguageManager::UpdateLanguageText(LibraryManager::Instance->LanguageText);
    SetPanelActive(false);
}

void MicroSetting::SetPanelActive(bool val) {
    if (!settingPanel) return;
    auto* group = settingPanel->GetComponent<engine::CanvasGroup>();
    // The fade-out callback holds this copy instead of `this`, and tests it because the panel may
    // be gone when the fade ends.
    engine::Handle<engine::GameObject> panel = settingPanel;
    // Only the latest open or close may finish: an earlier fade's completion would hide
    // the render view again after a quick close, or the panel after a quick reopen.
    if (group) engine::Tweens::Kill(*group);
    if (val) {
        settingPanel->SetActive(true);
        if (BTN_Close) {
            engine::Transform* label = BTN_Close->GetTransform().GetChild(0);
            if (label) LanguageManager::ChangeLanguageText(label->GetGameObject().GetComponent<engine::Text>());
        }
        if (!group) return;
        // The library canvas is hidden only at full opacity; hiding it earlier would show through
        // the half-faded panel.
        engine::Tweens::Fade(*group, 1.0f, kFadeSeconds).OnComplete([] {
            if (LibraryManager::Instance) LibraryManager::Instance->SetLibCanvasActive(false);
        });
    } else {
        // Brought back before the fade so that the library is already there as the panel turns
        // transparent.
        if (LibraryManager::Instance) LibraryManager::Instance->SetLibCanvasActive(true);
        // With no CanvasGroup there is no fade to wait for, so the panel is hidden immediately.
        if (!group) {
            settingPanel->SetActive(false);
            return;
        }
        engine::Tweens::Fade(*group, 0.0f, kFadeSeconds).OnComplete([panel] {
            if (panel) panel->SetActive(false);
        });
    }
}

}  // namespace petri
