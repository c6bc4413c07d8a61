#pragma once
// Passing designs between players as share codes. The library's "Import" button opens a
// small panel with a field to paste a code into; a valid code becomes a new design, stored
// through the same path as a design created in the designer, and its card appears in the
// grid. An invalid code shows what is wrong with it and changes nothing.
//
// Pasted text that is a whole run (see PastedRun) is read instead, and a good run is
// offered for replay with the Replay button; a bad one is refused with what is wrong.
//
// The static operations serve the command line too: the code of a stored or default
// design, and the import of a code into a data folder.

#include <optional>
#include <string>
#include <vector>

#include "domain/DesignRules.h"
#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "library/PastedRun.h"

namespace petri::engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace petri::engine

namespace petri {

class DesignImport : public engine::Component {
public:
    // ---- scene values ----
    /// Opens and closes the panel (in the library's button bar).
    engine::Handle<engine::Button> BTN_Import;
    /// The panel: a field, a message line, and the import and close buttons.
    engine::Handle<engine::GameObject> importPanel;
    engine::Handle<engine::InputField> Input_Code;
    /// Puts the clipboard's text into the field (a touch screen has no paste key).
    engine::Handle<engine::Button> BTN_ImportPaste;
    engine::Handle<engine::Button> BTN_ImportConfirm;
    engine::Handle<engine::Button> BTN_ImportClose;
    /// Says why the last code was refused, or what the run offered holds; hidden otherwise.
    engine::Handle<engine::Text> Text_ImportMessage;
    /// Plays the pasted run in the dish; shown in the import button's place while a run is
    /// offered.
    engine::Handle<engine::Button> BTN_ReplayRun;
    /// Reads pasted runs and plays them; null: every text is taken as a design code.
    PastedRun* runs = nullptr;
    /// Seconds the library shows "Imported <name>" after a success.
    float importedNoticeSeconds = 4.0f;

    void Start() override;

    /// Opens the panel with an empty field, or closes it when it is open.
    void Event_Click_Import();
    /// Imports the code in the field: on success the panel closes and the grid gains the
    /// new design's card; otherwise the panel shows why.
    void Event_Click_ImportConfirm();
    void Event_Click_ImportClose();
    /// Replaces the field's text with the clipboard's (its lines as one); with nothing on
    /// the clipboard the field stays as it is and the panel says so.
    void Event_Click_ImportPaste();
    /// Plays the run offered in the dish from its start.
    void Event_Click_ReplayRun();

    /// The outcome of an import: the new design's id, or the reason nothing was stored.
    struct Outcome {
        std::optional<std::string> id;
        std::string error;
        /// The stored design's name, and what was changed to fit the designer's rules.
        std::string name;
        std::vector<DesignRules::Change> changes;
        explicit operator bool() const { return id.has_value(); }
    };

    /// Decodes `code` and stores its design as a new design in `folder`, indexed at
    /// `indexPath`, exactly as the designer stores a created design (fresh id, unit file,
    /// index entry, the local data version raised by one). Nothing is written for a bad
    /// code. With `rules`, the design is first brought to what the designer would store.
    static Outcome ImportCode(const std::string& code, const std::string& folder,
                              const std::string& indexPath, const DesignRules* rules = nullptr);

    /// The design with `id`: the player's stored design in `folder` when the index at
    /// `indexPath` lists it, else the packaged default design of that id; or nullopt with
    /// `error` saying why.
    static std::optional<UnitProperty> FindDesign(const std::string& id, const std::string& folder,
                                                  const std::string& indexPath, std::string& error);

private:
    void ShowMessage(const std::string& text);
    /// Reads pasted run text: offers a good run for replay, says what is wrong with a bad one.
    void ConfirmRun(const std::string& text);
    /// Shows Replay (a run is offered) or Import in their shared place.
    void ShowRunOffer(bool offered);
    /// "Imported <name>", and what was changed to fit the designer, in the current language.
    static std::string SuccessText(const Outcome& outcome);
};

}  // namespace petri
