#include "scenes/OrganismKeeper.h"

#include <fmt/format.h>

#include "designer/NewDesignStore.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "library/UnitDataManager.h"
#include "localisation/LanguageManager.h"
#include "simulation/KeptDesign.h"
#include "simulation/UnitInfoPanel.h"

namespace petri {

void OrganismKeeper::Start() {
    UnitInfoPanel* p = panel.Get();
    if (connected || !p || !p->btn_keep) return;
    connected = true;
    p->btn_keep->onClick.AddListener([this] { Keep(); });
}

std::string OrganismKeeper::Keep() {
    UnitInfoPanel* p = panel.Get();
    if (!p) return {};
    const std::string name = KeptDesign::Name(p->shownDesignName, p->shownGeneration);
    UnitProperty record = KeptDesign::Record(p->shownInherited, name);
    const std::string folder = engine::AppFolders::PrivateDataFolder();
    // The store takes its own file away again when the index entry cannot be written and
    // raises the version only once both are in place, so a failed Keep leaves nothing.
    const NewDesignStore::Outcome stored =
        NewDesignStore::Store(record, folder, UnitDataManager::IndexPath(folder));
    std::string message;
    if (stored) {
        // The language's own word order: "{0}" stands for the name.
        message = LanguageManager::TextOr("info_kept", "Kept as {0}");
        if (auto at = message.find("{0}"); at != std::string::npos)
            message.replace(at, 3, name);
        else
            message += " " + name;
        engine::Log::Debug(fmt::format("kept unit_{} as {}", *stored.id, name));
    } else {
        message = LanguageManager::TextOr("info_keep_failed", "The organism could not be kept.");
        engine::Log::Debug("keep failed: " + stored.error);
    }
    if (p->keepMessage) p->keepMessage->SetText(message);
    return stored ? name : std::string();
}

}  // namespace petri
