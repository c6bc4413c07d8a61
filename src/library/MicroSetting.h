#pragma once
// The library's settings panel: the five interface languages and a close button that
// applies the chosen one to every label of the scene; where the frame's pixels can be
// chosen (a browser page), the frame's sharpness, applied and kept at once.

#include "domain/Enumerations.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/FrameSharpness.h"

namespace petri::engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace petri::engine

namespace petri {

class MicroSetting : public engine::Component {
public:
    // ---- scene values: objects and settings the scene builder assigns before Awake ----
    /// The panel; its CanvasGroup fades the whole panel.
    engine::Handle<engine::GameObject> settingPanel;
    engine::Handle<engine::Button> BTN_ChineseSimplified;
    engine::Handle<engine::Button> BTN_ChineseTraditional;
    engine::Handle<engine::Button> BTN_English;
    engine::Handle<engine::Button> BTN_Japanese;
    engine::Handle<engine::Button> BTN_Korean;
    /// Child 0 is its label, which carries an LGKey.
    engine::Handle<engine::Button> BTN_Close;
    /// Present in the panel, with no action of its own.
    engine::Handle<engine::Button> BTN_Clean;
    /// The sharpness row (absent where the engine has no FrameSharpness) and its levels.
    engine::Handle<engine::GameObject> sharpnessRow;
    engine::Handle<engine::Button> BTN_SharpnessLow;
    engine::Handle<engine::Button> BTN_SharpnessStandard;
    engine::Handle<engine::Button> BTN_SharpnessHigh;
    /// The colours of a sharpness button: the level in use, and the others.
    engine::Color chosenColor;
    engine::Color otherColor;

    /// Shows (fading in, then hiding the library's 3D models) or hides (showing them at
    /// once, then fading out) the panel.
    void SetPanelActive(bool val);
    void RegisterButtons();

    void Event_Click_ChineseSimplified();
    void Event_Click_ChineseTraditional();
    void Event_Click_English();
    void Event_Click_Japanese();
    void Event_Click_Korean();
    void Event_Click_Close();
    /// Draws the frame at `level` from the next frame on and keeps it for the next start.
    void Event_Click_Sharpness(engine::Sharpness level);

    void Start() override;

    static constexpr float kFadeSeconds = 0.2f;

private:
    void ChooseLanguage(LanguageType language);
    /// Marks the level in use among the sharpness buttons.
    void ShowSharpness();
    engine::FrameSharpness* Sharpness() const;
};

}  // namespace petri
