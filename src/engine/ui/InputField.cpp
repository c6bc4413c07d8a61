#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Utf8.h"

namespace petri::engine {
namespace {
Handle<InputField> focusedField;

std::string Truncated(const std::string& s, int limit) {
    if (limit <= 0) return s;
    return s.substr(0, utf8::OffsetOf(s, limit));
}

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
    RefreshLabel();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Truncated(value, characterLimit);
    RefreshLabel();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit = limit < 0 ? 0 : limit;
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

int InputField::CaretPosition() const { return utf8::Length(text); }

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

bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            if (c >= U'0' && c <= U'9') return true;
            if (c == U'-') return current.empty();
            if (c == U'.') return current.find('.') == std::string::npos;
            return false;
    }
    return false;
}

void InputField::Apply(const std::string& typed) {
    for (std::size_t i = 0; i < typed.size() && focused;) {
        char32_t c = utf8::Next(typed, i);
        if (c == U'\b') {
            if (text.empty()) continue;
            if (allSelected) {
                text.clear();
                allSelected = false;
            } else {
                utf8::PopBack(text);
            }
        } else if (c == U'\n' || c == U'\r') {
            DeactivateInputField();
            return;
        } else {
            if (allSelected) {
                // The selection goes only once the key is one the field takes.
                if (!Accepts(std::string(), c)) continue;
                text.clear();
                allSelected = false;
            }
            if (!Accepts(text, c)) continue;
            if (characterLimit > 0 && utf8::Length(text) >= characterLimit) continue;
            AppendCodePoint(text, c);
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
