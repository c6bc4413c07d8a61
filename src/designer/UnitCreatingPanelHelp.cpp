// The designer's help overlay: a row held down explains itself; the back button closes
// the overlay and lets the list scroll again.

#include "designer/UnitCreatingPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"

namespace petri {

namespace {

constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.4f;
// The overlay object goes away before its fade has ended.
constexpr float kHideDelaySeconds = 0.1f;

// The image that fades sits on the overlay's first child, so that child must stay first. A missing
// overlay, child or Image gives null, and the callers then skip the fade.
engine::Image* FadingImage(engine::GameObject* detailPanel) {
    if (!detailPanel) return nullptr;
    engine::Transform* first = detailPanel->GetTransform().GetChild(0);
    return first ? first->GetGameObject().GetComponent<engine::Image>() : nullptr;
}

void SetAlpha(engine::Image& image, float alpha) {
    engine::Color c = image.GetColor();
    c.a = alpha;
    image.SetColor(c);
}

}  // namespace

void UnitCreatingPanel::ShowItemDetail(const std::string& lgKey) {
    if (!DetailPanel) return;
    if (engine::Image* image = FadingImage(DetailPanel.Get())) {
        // A fade still running from an earlier open or close would go on changing the alpha, so it
        // is stopped before the new one starts from zero.
        engine::Tweens::Kill(image);
        SetAlpha(*image, 0.0f);
        engine::Tweens::Fade(*image, 1.0f, kFadeInSeconds);
    }
    if (auto* key = DetailPanel->GetComponentInChildren<LGKey>()) key->SetIGLKey(lgKey);
    if (auto* label = DetailPanel->GetComponentInChildren<engine::Text>())
        LanguageManager::ChangeLanguageText(label);
    DetailPanel->SetActive(true);
    if (BTN_DetailBack) BTN_DetailBack->GetGameObject().SetActive(true);
}

// Starts the fade out and leaves the hiding to a delayed HideDetail. Until that runs the overlay
// stays active, and HitTest takes no new press on the rows.
void UnitCreatingPanel::Event_Click_DetailBack() {
    if (BTN_DetailBack) BTN_DetailBack->GetGameObject().SetActive(false);
    if (propertyScroll) propertyScroll->SetVertical(true);
    if (engine::Image* image = FadingImage(DetailPanel.Get())) {
        engine::Tweens::Kill(image);
        SetAlpha(*image, 1.0f);
        engine::Tweens::Fade(*image, 0.0f, kFadeOutSeconds);
    }
    // Dropping the pending call first means that repeated clicks leave one HideDetail waiting,
    // timed from the last click. It fires after 0.1 seconds, a quarter of the way through the 0.4
    // second fade.
    CancelInvoke("HideDetail");
    Invoke("HideDetail", kHideDelaySeconds, [this] { HideDetail(); });
}

void UnitCreatingPanel::HideDetail() {
    if (DetailPanel) DetailPanel->SetActive(false);
}

}  // namespace petri
