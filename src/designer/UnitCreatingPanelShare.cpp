// Sharing a stored design: its share code shown in a field the player can select, and
// put on the clipboard.

#include <fmt/format.h>

#include "designer/UnitCreatingPanel.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/ShareCode.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"

namespace petri {

void UnitCreatingPanel::Event_Click_Share() {
    // The design as the player sees it: the panel's choices over the stored traits.
    const UnitProperty stored = unitProperty;
    CopyChoicesIntoRecord();
    const UnitProperty shown = unitProperty;
    unitProperty = stored;

    const auto code = ShareCode::Encode(shown);
    if (!code) {
        if (Text_Message) {
            const std::string lead =
                LanguageManager::TextOr("designer_share_failed", "This design cannot be shared:");
            Text_Message->SetText(fmt::format("{} {}", lead, code.error));
            Text_Message->GetGameObject().SetActive(true);
        }
        return;
    }
    ClearFailure();
    shareCode = *code.value;
    if (Text_ShareHint) Text_ShareHint->GetGameObject().SetActive(false);
    engine::Clipboard::SetText(shareCode);
    if (Input_ShareCode) {
        Input_ShareCode->SetTextWithoutNotify(shareCode);
        Input_ShareCode->GetGameObject().SetActive(true);
    }
    shareHintWaiting = true;
    ShowShareOutcome();
    HapticLight();
}

void UnitCreatingPanel::ShowShareOutcome() {
    if (!shareHintWaiting) return;
    const engine::ClipboardCopy copy = engine::Clipboard::LastCopy();
    if (copy == engine::ClipboardCopy::Waiting) return;
    shareHintWaiting = false;
    if (!Text_ShareHint) return;
    const bool copied = copy == engine::ClipboardCopy::Copied;
    const char* key = copied ? "designer_share_copied" : "designer_share_refused";
    // The label keeps its key, so a change of language says the same in the new one.
    if (auto* label = Text_ShareHint->GetGameObject().GetComponent<LGKey>()) label->SetIGLKey(key);
    Text_ShareHint->SetText(LanguageManager::TextOr(
        key, copied ? "Copied to the clipboard" : "Not copied: select the code and copy it yourself"));
    Text_ShareHint->GetGameObject().SetActive(true);
}

void UnitCreatingPanel::ResetShareRow(bool storedDesign) {
    shareCode.clear();
    if (item_property_share) item_property_share->SetActive(storedDesign);
    if (Input_ShareCode) {
        Input_ShareCode->SetTextWithoutNotify("");
        Input_ShareCode->GetGameObject().SetActive(false);
    }
    shareHintWaiting = false;
    if (Text_ShareHint) Text_ShareHint->GetGameObject().SetActive(false);
}

}  // namespace petri
