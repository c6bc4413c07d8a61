/*
 * Helpers that find a designer control's parts by their place in the object tree and change how
 * they look. A button's text sits on its child 0, and a row's bar is a child of the label's
 * parent. The setters do nothing when the control or the part they look for is missing, so callers
 * need not test first.
 */
#include "designer/DesignerLabels.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"

namespace petri {

std::string FormatFixed2(float value) {
    // Rounding a tiny negative value must not show "-0.00".
    std::string s = fmt::format("{:.2f}", value);
    // For example, -0.004 is formatted as "-0.00" and becomes "0.00", while -0.006 stays "-0.01".
    if (s == "-0.00") s = "0.00";
    return s;
}

engine::Text* ButtonLabel(engine::Button* button) {
    if (!button) return nullptr;
    engine::Transform* label = button->GetTransform().GetChild(0);
    return label ? label->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

void SetChoiceLabelKey(engine::Button* button, const std::string& text, const std::string& key) {
    engine::Text* label = ButtonLabel(button);
    if (!label) return;
    label->SetText(text);
    if (key.empty()) return;
    engine::GameObject& go = label->GetGameObject();
    LGKey* lg = go.GetComponent<LGKey>();
    // A label without an LGKey gets one here, and later calls reuse it.
    if (!lg) lg = go.AddComponent<LGKey>();
    lg->SetIGLKey(key);
    LanguageManager::ChangeLanguageText(label);
}

void SetButtonColour(engine::Button* button, engine::Color colour) {
    if (!button) return;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->SetColor(colour);
}

void ShowRowBar(engine::Text* label, int barChild, float fill) {
    if (!label) return;
    engine::Transform* row = label->GetTransform().Parent();
    engine::Transform* bar = row ? row->GetChild(barChild) : nullptr;
    if (!bar) return;
    if (auto* image = bar->GetGameObject().GetComponent<engine::Image>()) image->SetFillAmount(fill);
}

}  // namespace petri
