#include "engine/ui/InputField.h"

#include <algorithm>
#include <limits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Utf8.h"

namespace petri::engine {
namespace {
Handle<InputField> focusedField;

// A limit of 0 means unlimited; otherwise the cut is made at a code point's offset, so no UTF-8
// sequence is split.
std::string Truncated(const std::string& s, int limit) {
    if (limit <= 0) return s;
    return s.substr(0, utf8::OffsetOf(s, limit));
}

// Encodes one code point as 1 to 4 UTF-8 bytes: U+00E9 becomes C3 A9, its top bits going in the
// lead byte and its low six in the next.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

InputField* InputField::Focused() { return focusedField.Get(); }

void InputField::SetText(const std::string& value) {
    std::string next = Truncated(value, characterLimit);
    if (next == text) return;
    text = std::move(next);
    caret = utf8::Length(text);
    RefreshLabel();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Truncated(value, characterLimit);
    caret = utf8::Length(text);
    RefreshLabel();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit = limit < 0 ? 0 : limit;
    // Cuts the current text to the new limit, notifying listeners if that shortens it.
    SetText(text);
}

void InputField::SetTextComponent(Text* label) {
    textComponent = label;
    RefreshLabel();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder = graphic;
    RefreshLabel();
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Get()) label->SetText(text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (InputField* other = focusedField.Get(); other && other != this)
        other->DeactivateInputField();
    if (!focused) textBeforeEdit = text;
    focused = true;
    allSelected = false;
    caretTime = 0.0f;
    caret = utf8::Length(text);
    focusedField = this;
    Input::SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    focused = false;
    allSelected = false;
    if (focusedField.Get() == this) {
        focusedField = nullptr;
        Input::SetTextInputActive(false);
    }
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused) return;
    if (IsBeingDestroyed()) {
        // Going away: let go of the keyboard, but do not call game code mid-destruction.
        focused = false;
        focusedField = nullptr;
        Input::SetTextInputActive(false);
        return;
    }
    DeactivateInputField();
}

int InputField::CaretPosition() const { return std::clamp(caret, 0, utf8::Length(text)); }

// Blinks once a second: at 2.3 s the remainder 0.3 shows the caret, at 2.7 s it is hidden.
bool InputField::CaretVisible() const { return focused && std::fmod(caretTime, 1.0f) < 0.5f; }

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    eventData.used = true;
    // The tap that focuses the field selects what it holds, so the player's first key
    // replaces it; a further tap while editing puts the caret back at the end.
    const bool wasFocused = focused;
    ActivateInputField();
    allSelected = focused && !wasFocused;
}

bool InputField::Accepts(const std::string& current, std::size_t at, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    if (contentType == ContentType::Standard) return true;
    // Numbers: a minus only first, nothing before it, one decimal point at most.
    const bool signed_ = !current.empty() && current.front() == '-';
    if (at == 0 && signed_) return false;
    if (c >= U'0' && c <= U'9') return true;
    if (c == U'-') return at == 0;
    if (c == U'.' && contentType == ContentType::DecimalNumber)
        return current.find('.') == std::string::npos;
    return false;
}

namespace {

// Characters of the typed text from `from` on that are plain text, counted up to `enough`.
// `from` is just past the first of them.
std::size_t PlainRun(const std::string& typed, std::size_t from, std::size_t enough = 64) {
    std::size_t count = 1;
    while (from < typed.size() && count < enough) {
        const char32_t ch = utf8::Next(typed, from);
        if (ch < 0x20 || ch == 0x7F) break;
        ++count;
    }
    return count;
}

constexpr std::size_t kPasteRun = 32;

}  // namespace

void InputField::Apply(const std::string& typed) {
    for (std::size_t i = 0; i < typed.size() && focused;) {
        const char32_t c = utf8::Next(typed, i);
        const int length = utf8::Length(text);
        caret = std::clamp(caret, 0, length);
        const std::size_t at = utf8::OffsetOf(text, caret);
        // A long run of plain characters (a paste: more than a hand types in a frame) goes
        // in at once, as one change: taken one by one, each would walk the whole text
        // again, and a long paste would hold the game for minutes. Typing keeps a change
        // a character.
        auto plain = [](char32_t ch) { return ch >= 0x20 && ch != 0x7F; };
        if (contentType == ContentType::Standard && !allSelected && plain(c) &&
            PlainRun(typed, i) >= kPasteRun) {
            const int room = characterLimit > 0 ? std::max(characterLimit - length, 0)
                                                : std::numeric_limits<int>::max();
            std::string inserted;
            int count = 0;
            char32_t next = c;
            for (;;) {
                if (count < room) {
                    AppendCodePoint(inserted, next);
                    ++count;
                }
                if (i >= typed.size()) break;
                std::size_t peek = i;
                next = utf8::Next(typed, peek);
                if (!plain(next)) break;
                i = peek;
            }
            if (count == 0) continue;
            text.insert(at, inserted);
            caret += count;
            RefreshLabel();
            onValueChanged.Invoke(text);
            continue;
        }
        if (c < 0x80 && IsEditKeyChar(static_cast<char>(c))) {
            // Moving the caret ends the selection; Delete takes the selection with it.
            if (allSelected && static_cast<EditKey>(c) == EditKey::Delete) {
                text.clear();
                caret = 0;
                allSelected = false;
                RefreshLabel();
                onValueChanged.Invoke(text);
                continue;
            }
            allSelected = false;
            switch (static_cast<EditKey>(c)) {
                case EditKey::Home: caret = 0; break;
                case EditKey::End: caret = length; break;
                case EditKey::Left: caret = std::max(caret - 1, 0); break;
                case EditKey::Right: caret = std::min(caret + 1, length); break;
                case EditKey::Delete:
                    if (caret >= length) continue;
                    text.erase(at, utf8::OffsetOf(text, caret + 1) - at);
                    RefreshLabel();
                    onValueChanged.Invoke(text);
                    break;
            }
            caretTime = 0.0f;  // the caret shows where it went
            continue;
        }
        if (c == U'\b') {
            if (allSelected) {
                text.clear();
                caret = 0;
                allSelected = false;
            } else {
                if (caret == 0) continue;
                const std::size_t before = utf8::OffsetOf(text, caret - 1);
                text.erase(before, at - before);
                --caret;
            }
        } else if (c == U'\n' || c == U'\r') {
            DeactivateInputField();
            return;
        } else {
            std::size_t where = at;
            if (allSelected) {
                // The selection goes only once the key is one the field takes.
                if (!Accepts(std::string(), 0, c)) continue;
                text.clear();
                caret = 0;
                where = 0;
                allSelected = false;
            }
            if (!Accepts(text, where, c)) continue;
            if (characterLimit > 0 && utf8::Length(text) >= characterLimit) continue;
            std::string inserted;
            AppendCodePoint(inserted, c);
            text.insert(where, inserted);
            ++caret;
        }
        RefreshLabel();
        onValueChanged.Invoke(text);
    }
}

void InputField::Update() {
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    caretTime += Time::DeltaTime();
    if (Input::GetKeyDown(Key::Escape)) {
        // Cancel: the text goes back to what it was when the edit began.
        if (text != textBeforeEdit) {
            text = textBeforeEdit;
            RefreshLabel();
            onValueChanged.Invoke(text);
        }
        DeactivateInputField();
        return;
    }
    if (!Input::InputString().empty()) Apply(Input::InputString());
}

}  // namespace petri::engine
