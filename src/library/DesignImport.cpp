/*
 * Runs the import panel of the library: the player types or pastes a code, and confirming it
 * either stores a design or offers a run for replay. Start wires the buttons and the text field. A
 * design code goes through ImportCode, which decodes it, fits it to the designer's rules and
 * stores it, after which the library is reloaded; a run is first read and described, and replayed
 * after a further click. ImportCode and FindDesign report failures as error text and leave the
 * display to their callers.
 */
#include "library/DesignImport.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "designer/NewDesignStore.h"
#include "designer/UnitCreatingPanel.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "library/LibraryManager.h"
#include "library/LibraryStart.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"
#include "localisation/LanguageManager.h"

namespace petri {

void DesignImport::Start() {
    // Handles are taken by reference and tested one by one, so a scene without one of the buttons
    // still wires the others. The listener copies the member pointer because this array is gone
    // once Start returns.
    const std::pair<engine::Handle<engine::Button>&, void (DesignImport::*)()> wiring[] = {
        {BTN_Import, &DesignImport::Event_Click_Import},
        {BTN_ImportConfirm, &DesignImport::Event_Click_ImportConfirm},
        {BTN_ImportClose, &DesignImport::Event_Click_ImportClose},
        {BTN_ImportPaste, &DesignImport::Event_Click_ImportPaste},
        {BTN_ReplayRun, &DesignImport::Event_Click_ReplayRun},
    };
    for (const auto& [button, handler] : wiring)
        if (button) button->onClick.AddListener([this, h = handler] { (this->*h)(); });
    // An offer is of the text it was read from: editing the text withdraws it.
    if (Input_Code)
        Input_Code->onValueChanged.AddListener([this](const std::string&) {
            // An active replay button is the sign that an offer stands. Without one the message
            // stays, so an error remains readable while the player corrects the code.
            if (BTN_ReplayRun && BTN_ReplayRun->GetGameObject().IsActiveSelf()) {
                ShowRunOffer(false);
                if (Text_ImportMessage) Text_ImportMessage->GetGameObject().SetActive(false);
            }
        });
    ShowRunOffer(false);
    if (importPanel) importPanel->SetActive(false);
}

void DesignImport::ShowRunOffer(bool offered) {
    if (BTN_ReplayRun) BTN_ReplayRun->GetGameObject().SetActive(offered);
    if (BTN_ImportConfirm) BTN_ImportConfirm->GetGameObject().SetActive(!offered);
}

void DesignImport::Event_Click_Import() {
    if (!importPanel) return;
    if (importPanel->IsActiveSelf()) {
        Event_Click_ImportClose();
        return;
    }
    // One panel over the grid at a time.
    LibraryManager* library = LibraryManager::Instance;
    if (library && library->EnvironmentPanel && library->EnvironmentPanel->IsActiveSelf())
        library->Event_Click_Env();
    if (Input_Code) Input_Code->SetTextWithoutNotify("");
    if (Text_ImportMessage) Text_ImportMessage->GetGameObject().SetActive(false);
    ShowRunOffer(false);
    importPanel->SetActive(true);
    engine::Haptics::Impact(engine::HapticImpact::Light);
}

void DesignImport::Event_Click_ImportClose() {
    if (Input_Code) Input_Code->DeactivateInputField();
    if (importPanel) importPanel->SetActive(false);
}

void DesignImport::Event_Click_ImportPaste() {
    if (!Input_Code) return;
    const std::string pasted = engine::Clipboard::PastedLine();
    // Refusal is checked before plain emptiness, since both come back as empty text and a refused
    // read would otherwise end in the advice to copy a code first.
    if (pasted.empty() && engine::Clipboard::ReadRefused()) {
        // The field takes the focus (and a phone its keyboard), ready for the player's own paste.
        ShowMessage(LanguageManager::TextOr(
            "library_import_paste_refused",
            "The browser did not let the game read the clipboard: paste the code into the field yourself."));
        Input_Code->ActivateInputField();
        engine::Haptics::Impact(engine::HapticImpact::Heavy);
        return;
    }
    if (pasted.empty()) {
        ShowMessage(LanguageManager::TextOr(
            "library_import_paste_empty",
            "The clipboard holds no text: copy a code first, or type it into the field."));
        engine::Haptics::Impact(engine::HapticImpact::Heavy);
        return;
    }
    // Editing withdraws an offered run and its message; a paste is an edit.
    Input_Code->SetText(pasted);
    // The change listener hides the message just while an offer stands; this line also clears a
    // failure text left by an earlier attempt.
    if (Text_ImportMessage) Text_ImportMessage->GetGameObject().SetActive(false);
    engine::Haptics::Impact(engine::HapticImpact::Light);
}

void DesignImport::Event_Click_ImportConfirm() {
    LibraryManager* library = LibraryManager::Instance;
    if (!library || !Input_Code) return;
    // A run is recognised first and takes its own path; with no runs object set, the text is
    // treated as a design code.
    if (runs && runs->IsRun(Input_Code->GetText())) {
        ConfirmRun(Input_Code->GetText());
        return;
    }
    // Stays empty when there is no creating panel or it has no UnitCreatingPanel; ImportCode then
    // gets null and stores the design without conforming it.
    std::optional<DesignRules> rules;
    if (library->CreatingPanel)
        if (auto* designer = library->CreatingPanel->GetComponent<UnitCreatingPanel>())
            rules = designer->Rules();
    const Outcome outcome = ImportCode(Input_Code->GetText(), library->UnitDataPath,
                                       library->XmlConfigPath, rules ? &*rules : nullptr);
    if (!outcome) {
        ShowMessage(fmt::format(
            "{} {}", LanguageManager::TextOr("library_import_failed", "This code cannot be used:"),
            outcome.error));
        engine::Haptics::Impact(engine::HapticImpact::Heavy);
        return;
    }
    Event_Click_ImportClose();
    // The library is reloaded before the scroll, because the new id has to be among its items to
    // be found.
    library->LoadUnit();
    library->ScrollToItem(*outcome.id);
    library->ShowPassingNotice(SuccessText(outcome), importedNoticeSeconds);
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

// Reads the run and offers it without starting it; Event_Click_ReplayRun does that after a second
// click. runs must be set, which the caller has checked.
void DesignImport::ConfirmRun(const std::string& text) {
    std::string description;
    std::string error;
    if (!runs->Read(text, description, error)) {
        ShowRunOffer(false);
        ShowMessage(fmt::format(
            "{} {}", LanguageManager::TextOr("library_import_run_failed", "This run cannot be used:"),
            error));
        engine::Haptics::Impact(engine::HapticImpact::Heavy);
        return;
    }
    ShowMessage(description);
    ShowRunOffer(true);
    engine::Haptics::Impact(engine::HapticImpact::Light);
}

void DesignImport::Event_Click_ReplayRun() {
    if (!runs) return;
    Event_Click_ImportClose();
    // Replay gets no text: it relies on the run that Read took in when the offer was made.
    runs->Replay();
}

std::string DesignImport::SuccessText(const Outcome& outcome) {
    std::string text = LanguageManager::TextOr("library_imported", "Imported {0}");
    // Replaces the first {0}, three characters long, by hand; a translation without it is used as
    // it stands.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, outcome.name);
    if (outcome.changes.empty()) return text;
    struct Named {
        DesignRules::Change change;
        const char* key;
        const char* fallback;
    };
    static constexpr Named kNames[] = {
        {DesignRules::Change::Name, "library_import_changed_name", "name"},
        {DesignRules::Change::Attack, "library_import_changed_attack", "attack"},
        {DesignRules::Change::Reproduction, "library_import_changed_reproduction", "reproduction"},
        {DesignRules::Change::Model, "library_import_changed_model", "model"},
        {DesignRules::Change::Colour, "library_import_changed_colour", "colour"},
    };
    std::string list;
    // Going through the table and not through the changes fixes the order and lists a repeated
    // change once: Colour, Name, Name becomes "name, colour" with the fallback texts.
    for (const Named& n : kNames) {
        if (std::find(outcome.changes.begin(), outcome.changes.end(), n.change) == outcome.changes.end())
            continue;
        if (!list.empty()) list += ", ";
        list += LanguageManager::TextOr(n.key, n.fallback);
    }
    return fmt::format("{} ({} {})", text,
                       LanguageManager::TextOr("library_import_changed", "changed to fit the designer:"), list);
}

void DesignImport::ShowMessage(const std::string& text) {
    if (!Text_ImportMessage) return;
    Text_ImportMessage->SetText(text);
    Text_ImportMessage->GetGameObject().SetActive(true);
}

DesignImport::Outcome DesignImport::ImportCode(const std::string& code, const std::string& folder,
                                               const std::string& indexPath, const DesignRules* rules) {
    Outcome out;
    auto decoded = ShareCode::Decode(code);
    if (!decoded) {
        // A code a mail or chat program broke over lines arrives with a space at each
        // break (a paste keeps pasted lines apart): the code without them is the one meant
        // when it decodes (its checksum says so); otherwise the first reason stands.
        std::string joined = code;
        std::erase_if(joined, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        auto rejoined = ShareCode::Decode(joined);
        if (!rejoined) {
            out.error = decoded.error;
            return out;
        }
        decoded = std::move(rejoined);
    }
    UnitProperty design = *decoded.value;
    // Conform alters the design in place, before the name is read and the design stored, so the
    // message and the saved design both carry the adjusted values.
    if (rules) out.changes = rules->Conform(design);
    out.name = design.name.value_or("");
    const NewDesignStore::Outcome stored = NewDesignStore::Store(design, folder, indexPath);
    if (!stored) {
        out.error = fmt::format("the design could not be saved ({})", stored.error);
        return out;
    }
    // The id is set on this path alone, after the store has succeeded, whereas name and changes
    // may already be filled when storing fails.
    out.id = stored.id;
    return out;
}

std::optional<UnitProperty> DesignImport::FindDesign(const std::string& id,
                                                     const std::string& folder,
                                                     const std::string& indexPath,
                                                     std::string& error) {
    // Checked first, because the id becomes part of a file name below.
    if (!UnitDataManager::IsUnitId(id)) {
        error = fmt::format("\"{}\" is not a design id (decimal digits)", id);
        return std::nullopt;
    }
    bool indexed = false;
    try {
        // A missing index means not indexed, not an error: the && skips ExistsID, and the search
        // goes on to the default designs.
        indexed =
            UnitDataManager::ExistsData(indexPath) && UnitDataManager::ExistsID(indexPath, id);
    } catch (const std::exception& e) {
        error = fmt::format("the library index cannot be read: {}", e.what());
        return std::nullopt;
    }
    if (indexed) {
        const auto path = UnitDataManager::UnitFilePath(folder, "unit_" + id);
        try {
            // An empty path falls through to the defaults, but a file that throws while loading
            // ends the search with its error, so a stored design that cannot be read is not
            // silently replaced by a default one with the same id.
            if (path) return UnitDataManager::LoadUnitData(*path);
        } catch (const std::exception& e) {
            error = fmt::format("the design {} cannot be read: {}", id, e.what());
            return std::nullopt;
        }
    }
    for (const UnitProperty& up : LibraryStart::LoadDefaultDesigns())
        if (up.id == id) return up;
    error = fmt::format("no stored or default design has the id {}", id);
    return std::nullopt;
}

}  // namespace petri
