#pragma once
// A one-line text entry: focus by pressing it, type, end with return or a press elsewhere.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace petri::engine {

/// Text entry. A click focuses it and selects its whole text, so what is typed first
/// replaces it; while focused it takes the frame's typed text from Input (backspace deletes
/// the last character, or the whole selection; return ends the edit; escape ends it with
/// the text put back as it was when the edit began). Pressing anywhere else, deactivating
/// it or calling DeactivateInputField ends the edit too. Each change of the text runs
/// `onValueChanged`; each end of an edit runs `onEndEdit` with the text. The text label
/// (TextComponent) shows the text, or the placeholder while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,       ///< any text
        IntegerNumber,  ///< digits, with one leading '-'
        DecimalNumber,  ///< digits, one '.', one leading '-'
    };

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void Update() override;
    void OnDisable() override;

    const std::string& GetText() const { return text; }
    /// Replaces the text (cut to the character limit); listeners run on change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    /// Maximum number of characters (code points); 0 means no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType; }
    void SetContentType(ContentType type) { contentType = type; }

    /// The label that shows the text (not owned).
    Text* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* label);
    /// Shown while the text is empty (not owned; may be null).
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* graphic);

    /// True while the field takes typed text.
    bool IsFocused() const { return focused; }
    /// Focuses the field (the event system unfocuses any other one).
    void ActivateInputField();
    /// Ends the edit: runs onEndEdit when the field was focused.
    void DeactivateInputField();
    /// Caret position in code points from the start: the end of the text after SetText or
    /// focusing, then moved by the editing keys (Home, End, Left, Right); typing inserts
    /// there, Backspace deletes before it and Delete after it.
    int CaretPosition() const;
    /// True while the whole text is selected (from the click that focused the field until
    /// the first key), so typing replaces it.
    bool AllSelected() const { return focused && allSelected && !text.empty(); }
    /// Whether the caret is drawn this frame (it blinks twice a second while focused).
    bool CaretVisible() const;

    void OnPointerClick(PointerEventData& eventData) override;

    /// The focused field, or null (engine internal: one field takes text at a time).
    static InputField* Focused();

private:
    void Apply(const std::string& typed);
    /// Whether `c` may go into `current` at byte offset `at`, by the content type's rules.
    bool Accepts(const std::string& current, std::size_t at, char32_t c) const;
    void RefreshLabel();
    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    bool focused = false;
    bool allSelected = false;
    /// The text when the edit began, put back by escape.
    std::string textBeforeEdit;
    float caretTime = 0.0f;
    int caret = 0;
};

}  // namespace petri::engine
