/*
 * Drives toggles, sliders and input fields with scripted taps, drags and typing, then compares the
 * values they hold with the events they raise. A test queues its input first, and nothing reaches
 * a widget until Play or Frames steps the engine; calls made straight on a widget are checked
 * without a frame. Widgets supplies the canvas, Field adds an empty field that is already focused,
 * and FilledField adds one that holds text but is not yet tapped. Listeners record into locals or
 * fixture members, so both the number and the order of events can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace petri::engine;
using petri::engine::testing::UiTest;

namespace {

class Widgets : public UiTest {
protected:
    // The base set-up has to run first: it installs the UI system and fixes the screen at 1080 x
    // 1920 before the canvas is made.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        root = &canvas->GetTransform();
    }
    Canvas* canvas = nullptr;
    Transform* root = nullptr;
};

// ---- Toggle ----

TEST_F(Widgets, ToggleClickFlipsAndTellsListeners) {
    Toggle* toggle = UiFactory::Toggle(*root, "light", "Light", UiPlace::At(0, 0, 80, 80));
    // Recording each value, not just a count, shows that the listener receives the new state.
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    input->Tap(CenterOf(toggle));
    input->Tap(CenterOf(toggle), 3);
    Play();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(Widgets, ToggleSetFromCodeRaisesOnlyOnChange) {
    // Starts on, so the first SetIsOn(true) is no change and must stay silent. The check graphic
    // is followed as well, because it has to agree with the state after a change from code.
    Toggle* toggle = UiFactory::Toggle(*root, "t", "", UiPlace::At(0, 0, 80, 80), true);
    Graphic* check = toggle->CheckGraphic();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsEnabled());
    int calls = 0;
    bool last = true;
    toggle->onValueChanged.AddListener([&](bool on) {
        ++calls;
        last = on;
    });
    toggle->SetIsOn(true);
    EXPECT_EQ(calls, 0);
    toggle->SetIsOn(false);  // code turning it off runs the same steps as a click
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(last);
    EXPECT_FALSE(check->IsEnabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(Widgets, HiddenOrLockedToggleIgnoresTaps) {
    Toggle* toggle = UiFactory::Toggle(*root, "t", "", UiPlace::At(0, 0, 80, 80));
    // The point is taken while the toggle is active and reused after it is hidden. Interaction is
    // switched back on before hiding, so in the second half only the inactive object can be what
    // stops the tap.
    Vec2 p = CenterOf(toggle);
    toggle->SetInteractable(false);
    input->Tap(p);
    Play();
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetInteractable(true);
    toggle->GetGameObject().SetActive(false);
    input->Tap(p);
    Play();
    EXPECT_FALSE(toggle->IsOn());
}

// ---- Slider ----

TEST_F(Widgets, SliderValueFromCodeIsClampedAndRaisedOnChange) {
    // Starts at 0.5, so setting 0.5 raises nothing. After that 0.123 passes through, 7 becomes 1,
    // -1 becomes 0 and the NaN adds no entry, which leaves three events.
    Slider* slider = UiFactory::Slider(*root, "heat", UiPlace::At(0, 0, 800, 60), 0.5f);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.123f);
    slider->SetValue(7.0f);
    slider->SetValue(-1.0f);
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{0.123f, 1.0f, 0.0f}));
    EXPECT_EQ(slider->Value(), 0.0f);
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.75f);
}

// A value that is not a number is refused, and the refusal is logged with the call's name.
struct NanSetter {
    const char* call;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(Slider&, float);
};
const NanSetter kNanSetters[] = {
    {"Slider::SetValue", [](Slider& s, float v) { s.SetValue(v); }},
    {"Slider::SetValueWithoutNotify", [](Slider& s, float v) { s.SetValueWithoutNotify(v); }},
    {"Slider::SetNormalizedValue", [](Slider& s, float v) { s.SetNormalizedValue(v); }},
};

TEST_F(Widgets, SliderRefusesNotANumberAndSaysSo) {
    // The start value is 0.25 and not an end of the range, so a NaN turned into 0 or 1 would show
    // up in both the value and the fill.
    Slider* slider = UiFactory::Slider(*root, "heat", UiPlace::At(0, 0, 800, 60), 0.25f);
    int changes = 0;
    slider->onValueChanged.AddListener([&](float) { ++changes; });
    for (const NanSetter& setter : kNanSetters) {
        // Cleared for each setter, so a line logged by an earlier one cannot satisfy this check.
        Log::Clear();
        setter.set(*slider, std::nanf(""));
        EXPECT_EQ(slider->Value(), 0.25f) << setter.call;
        EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.25f) << setter.call;
        EXPECT_TRUE(Log::Contains(setter.call)) << setter.call << " dropped the value silently";
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(Widgets, SliderFollowsPressAndDrag) {
    Slider* slider = UiFactory::Slider(*root, "oxygen", UiPlace::At(0, 0, 800, 60));
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    UiRect r = RectOf(slider).ScreenRect();
    Vec2 quarter{r.x + r.width * 0.25f, r.Center().y};
    Vec2 threeQuarters{r.x + r.width * 0.75f, r.Center().y};
    int next = input->Press(quarter);
    Frames(1);
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    // The slider is 800 wide on screen, so 4 pixels add 4 / 800 = 0.005 to the value: 0.25 becomes
    // 0.255.
    next = input->Move(quarter + Vec2(4, 0), 0);  // small moves count for a slider
    Frames(1);
    EXPECT_NEAR(slider->Value(), 0.255f, 1e-4f);
    input->Move(threeQuarters, 0);
    input->Move(threeQuarters + Vec2(2000, 0), 1);  // past the end stays at the end
    input->Release(threeQuarters + Vec2(2000, 0), 2);
    Play();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 1.0f);
    // The four changes are 0.25, 0.255, 0.75 and 1. The release happens where the last move ended
    // and adds none.
    EXPECT_EQ(seen.size(), 4u);
    (void)next;
}

// ---- InputField ----

class Field : public Widgets {
protected:
    // Ends with a played tap on the field, so each test starts focused, with empty text and both
    // listeners attached.
    void SetUp() override {
        Widgets::SetUp();
        field = UiFactory::InputField(*root, "gravity", UiPlace::At(0, 0, 400, 80), "Gravity");
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        input->Tap(CenterOf(field));
        Play();
    }
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(Field, TypingThenReturnEndsTheEdit) {
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputActive());
    // Three characters read in one frame still raise three changes, one for each intermediate
    // text. Compare the long paste below, which raises one.
    input->Type("2.5");
    Frames(1);
    EXPECT_EQ(field->GetText(), "2.5");
    EXPECT_EQ(changes, (std::vector<std::string>{"2", "2.", "2.5"}));
    EXPECT_EQ(field->TextComponent()->GetText(), "2.5");
    EXPECT_FALSE(field->Placeholder()->IsEnabled());
    // Both keys arrive in the same frame and are handled in order: the backspace turns "2.5" into
    // "2.", and the end event then carries that shortened text.
    input->Type("\b\n");
    Frames(1);
    EXPECT_EQ(field->GetText(), "2.");
    EXPECT_EQ(ends, (std::vector<std::string>{"2."}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    // Text typed after the edit ended goes nowhere.
    input->Type("9");
    Frames(1);
    EXPECT_EQ(field->GetText(), "2.");
}

TEST_F(Field, PressingElsewhereEndsTheEditOnce) {
    input->Type("abc");
    // This point lies outside the field, so the press takes the focus away and ends the edit with
    // "abc".
    input->Tap({50, 50}, 1);
    Play();
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
    EXPECT_FALSE(field->IsFocused());
    // Pressing the field itself keeps it focused.
    input->Tap(CenterOf(field));
    input->Tap(CenterOf(field), 3);
    Play();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(Field, ALongPasteArrivesWholeAsOneChange) {
    // A pasted run file: far more than a hand types in a frame, and the field takes it as
    // one change (taken character by character it walked the whole text for each one).
    std::string pasted;
    for (int i = 0; i < 300000; ++i) pasted.push_back(static_cast<char>('a' + i % 26));
    input->Type("x");
    Frames(1);
    input->Type(pasted + "\b");
    Frames(1);
    EXPECT_EQ(field->GetText(), "x" + pasted.substr(0, pasted.size() - 1));
    // The caret counts the x and the 300000 pasted letters, less the one the backspace removed: 1
    // + 300000 - 1 = 300000.
    EXPECT_EQ(field->CaretPosition(), static_cast<int>(pasted.size()));
    ASSERT_EQ(changes.size(), 3u) << "the typed x, the paste, the backspace";
    EXPECT_EQ(changes[1], "x" + pasted);
}

TEST_F(Field, HidingTheFieldEndsTheEdit) {
    input->Type("x");
    Frames(1);
    field->GetGameObject().SetActive(false);
    // No frame runs between hiding and this check: the edit has to end inside SetActive itself.
    EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

// A field that already holds text: the tap that focuses it selects the text, so typing
// replaces it; Return keeps what was typed, Escape puts back what was there.
class FilledField : public Widgets {
protected:
    // The text is set without notifying and the field is left untapped, so a test can look at it
    // before focus and choose when the edit begins.
    void SetUp() override {
        Widgets::SetUp();
        field = UiFactory::InputField(*root, "size", UiPlace::At(0, 0, 400, 80));
        field->SetContentType(InputField::ContentType::DecimalNumber);
        field->SetTextWithoutNotify("0.67");
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
    void TapField() {
        input->Tap(CenterOf(field));
        Play();
    }
    InputField* field = nullptr;
    std::vector<std::string> ends;
};

TEST_F(FilledField, TypingAfterTheTapReplacesTheText) {
    struct Case {
        const char* typed;
        const char* text;
        std::vector<std::string> ends;
    };
    // Each row is what is typed over the selected "0.67", the text that results, and the end
    // events. Rows without a newline expect no end event. A lone backspace removes the whole
    // selection, not just the 7, and a lone Return keeps the old text.
    const Case cases[] = {
        {"0.5\n", "0.5", {"0.5"}},
        // A minus sign is only taken at the start: the selection makes this the start.
        {"-3\n", "-3", {"-3"}},
        // Keys the field refuses leave the selection (and the text) alone.
        {"ab0.1", "0.1", {}},
        {"\b", "", {}},
        {"\b7", "7", {}},
        {"\n", "0.67", {"0.67"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetTextWithoutNotify("0.67");
        ends.clear();
        TapField();
        ASSERT_TRUE(field->IsFocused());
        EXPECT_TRUE(field->AllSelected());
        input->Type(c.typed);
        Frames(1);
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(ends, c.ends);
        // Rows without a newline leave the field focused, and a tap on a focused field does not
        // select its text. Ending the edit here lets the next row's tap select again; any end
        // event this raises is dropped by the clear at the top of the loop.
        field->DeactivateInputField();
    }
}

TEST_F(FilledField, OnlyTheFirstKeyReplacesAndASecondTapPutsTheCaretAtTheEnd) {
    TapField();
    input->Type("1");
    Frames(1);
    input->Type("2");
    Frames(1);
    EXPECT_EQ(field->GetText(), "12");
    EXPECT_FALSE(field->AllSelected());
    // The field is still focused, so this tap only places the caret. Typing 3 then gives "123"; a
    // renewed selection would have given "3".
    TapField();
    EXPECT_FALSE(field->AllSelected());
    input->Type("3");
    Frames(1);
    EXPECT_EQ(field->GetText(), "123");
}

TEST_F(FilledField, EscapeCancelsTheEditAndPutsTheTextBack) {
    TapField();
    input->Type("9.25");
    Frames(1);
    ASSERT_EQ(field->GetText(), "9.25");
    input->PressKey(Key::Escape);
    Frames(1);
    EXPECT_EQ(field->GetText(), "0.67");
    EXPECT_EQ(field->TextComponent()->GetText(), "0.67");
    EXPECT_FALSE(field->IsFocused());
    // Cancelling still raises one end event, and it carries the restored text, not the "9.25" that
    // was typed.
    EXPECT_EQ(ends, (std::vector<std::string>{"0.67"}));
}

TEST_F(FilledField, TheSelectionIsDrawnUntilTheFirstKey) {
    // Rebuilds the draw list on every call, so the answer reflects the current state. The field's
    // item is found by its text, which is "0.67" at first and "4" after the key; with no match the
    // answer is false.
    auto selected = [&] {
        for (const UiDrawItem* item : ui->RebuildDrawList().ScreenItems())
            if (item->kind == UiDrawItem::Kind::Text && item->text == field->GetText()) return item->selected;
        return false;
    };
    EXPECT_FALSE(selected());
    TapField();
    EXPECT_TRUE(selected());
    input->Type("4");
    Frames(1);
    EXPECT_FALSE(selected());
}

struct FilterCase {
    const char* name;
    InputField::ContentType type;
    // Counted in characters, not bytes; 0 means no limit.
    int limit;
    const char* typed;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. Failures then show the case name instead of raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Field already derives from a GoogleTest fixture, so only the parameter interface is added.
class FieldFilter : public Field, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FieldFilter, KeepsOnlyWhatTheFieldAccepts) {
    field->SetContentType(GetParam().type);
    field->SetCharacterLimit(GetParam().limit);
    input->Type(GetParam().typed);
    Frames(1);
    EXPECT_EQ(field->GetText(), GetParam().expected);
}

// Worked rows: "-1.2.3a-" loses the second point, the letter and the late minus, giving "-1.23".
// In the minus row, "5", Home and "-" give "-5"; after the next Home a second minus is refused,
// and so is a 3 in front of the sign. Control codes stand in their own literals because a hex
// escape swallows every hex digit that follows: "\x01a" would be one character. The last argument
// names the tests, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFilter,
    ::testing::Values(
        FilterCase{"decimal", InputField::ContentType::DecimalNumber, 0, "-1.2.3a-", "-1.23"},
        FilterCase{"integer", InputField::ContentType::IntegerNumber, 0, "12.5x-3", "1253"},
        FilterCase{"limit_counts_characters", InputField::ContentType::Standard, 3,
                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA0",
                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        FilterCase{"backspace_removes_whole_character", InputField::ContentType::Standard, 0,
                   "a\xE6\x97\xA5\b\b\bz", "z"},
        // The editing keys, as they arrive in the typed text: ^A Home, ^E End, ^B Left,
        // ^F Right, ^D Delete.
        FilterCase{"home_then_type_inserts_first", InputField::ContentType::Standard, 0,
                   "bc" "\x01" "a", "abc"},
        FilterCase{"left_then_type_inserts_before_the_last", InputField::ContentType::Standard,
                   0, "ac" "\x02" "b", "abc"},
        FilterCase{"left_steps_over_a_whole_character", InputField::ContentType::Standard, 0,
                   "\xE6\x97\xA5\xE6\x9C\xAC" "\x02" "x", "\xE6\x97\xA5" "x" "\xE6\x9C\xAC"},
        FilterCase{"delete_removes_after_the_caret", InputField::ContentType::Standard, 0,
                   "abxc" "\x02\x02\x04", "abc"},
        FilterCase{"backspace_mid_text_removes_before_the_caret",
                   InputField::ContentType::Standard, 0, "abxc" "\x02\b", "abc"},
        FilterCase{"nothing_before_the_start_or_after_the_end", InputField::ContentType::Standard,
                   0, "ab" "\x01\b\x02" "\x05\x04\x06" "c", "abc"},
        FilterCase{"minus_only_first_after_home", InputField::ContentType::IntegerNumber, 0,
                   "5" "\x01" "-" "\x01" "-" "\x01" "3", "-5"},
        FilterCase{"one_decimal_point_wherever_the_caret", InputField::ContentType::DecimalNumber,
                   0, "1.5" "\x01" ".", "1.5"},
        FilterCase{"limit_holds_at_the_caret", InputField::ContentType::Standard, 3,
                   "abc" "\x01" "x", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
