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
    engine::Clipboard::SetText(shareCode);
    if (Input_ShareCode) {
        Input_ShareCode->SetTextWithoutNotify(shareCode);
        Input_ShareCode->GetGameObject().SetActive(true);
    }
    if (Text_ShareHint) Text_ShareHint->GetGameObject().SetActive(true);
    HapticLight();
}

void UnitCreatingPanel::ResetShareRow(bool storedDesign) {
    shareCode.clear();
    if (item_property_share) item_property_share->SetActive(storedDesign);
    if (Input_ShareCode) {
        Input_ShareCode->SetTextWithoutNotify("");
        Input_ShareCode->GetGameObject().SetActive(false);
    }
    if (Text_ShareHint) Text_ShareHint->GetGameObject().SetActive(false);
}

}  // namespace petri
