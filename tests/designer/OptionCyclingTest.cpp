// The choice buttons, the type change, the model strip's arrows and the name and value
// fields, worked by tapping the panel where its controls are drawn.

#include <regex>

#include "DesignerFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

// Adds nothing to DesignerTest and only gives these cases a suite name. A case stores a design
// with known choices, opens it, taps the controls and then reads the panel's own fields as well as
// what is drawn.
class OptionCycling : public DesignerTest {};

// The signal list has seven values, so ten presses go once round and three further: from alpha,
// press 7 is alpha again and press 10 is delta. Checking the label after each press catches a
// skipped value that the final state alone could hide.
TEST_F(OptionCycling, TenSmellPressesFromAlphaEndOnDeltaWithLowerCaseLabels) {
    UnitProperty up = StoredDesign("11");
    up.smellType = UnitSignal::Alpha;
    OpenStored(up);
    const std::vector<std::string> expected = {"beta", "gamma", "delta", "epsilon", "zeta",
                                               "eta",  "alpha", "beta",  "gamma",   "delta"};
    for (const std::string& label : expected) {
        Tap(panel().BTN_SmellType);
        EXPECT_EQ(Label(panel().BTN_SmellType), label);
    }
    EXPECT_EQ(panel().smellType, UnitSignal::Delta);
    const engine::Color delta = DataCenter::unitSignalColor.at(UnitSignal::Delta);
    EXPECT_EQ(ImageColour(panel().BTN_SmellType), delta);
    // The model on show and both neighbours wear the new colour, the neighbours at half
    // the current size like after any refresh.
    auto colourOf = [](const engine::Handle<GameObject>& model) {
        // The colour is read from the material of the item's first mesh, so the check covers what
        // is rendered and not just the panel's record of the choice.
        auto* item = model->GetComponent<UnitItem>();
        return item->modelList.front()->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor();
    };
    // The loop below takes models 0, 1 and 2 as left neighbour, current and right neighbour, which
    // holds only while model 1 is the centred one.
    ASSERT_EQ(panel().UnitIndex, 1);
    for (int i : {0, 1, 2}) {
        const auto& model = panel().UnitModelList[static_cast<std::size_t>(i)];
        EXPECT_EQ(colourOf(model), delta) << "model " << i;
        EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().x, 0.25f) << "model " << i;
    }
    // The design record is only written when the design is stored.
    EXPECT_EQ(panel().unitProperty.smellType, UnitSignal::Alpha);
}

// Eta is the last signal, so a single press also covers the wrap to alpha. The smell button's
// colour is taken beforehand to show that the two buttons do not share their state.
TEST_F(OptionCycling, HuntPressesColourTheHuntButtonOnly) {
    UnitProperty up = StoredDesign("12");
    up.huntType = UnitSignal::Eta;
    OpenStored(up);
    const engine::Color smellBefore = ImageColour(panel().BTN_SmellType);
    Tap(panel().BTN_HuntType);
    EXPECT_EQ(Label(panel().BTN_HuntType), "alpha");
    EXPECT_EQ(ImageColour(panel().BTN_HuntType), DataCenter::unitSignalColor.at(UnitSignal::Alpha));
    EXPECT_EQ(ImageColour(panel().BTN_SmellType), smellBefore);
}

// The stored attack, split and strip index differ from what a type change sets, so a reset that
// did not happen would show. Four presses lead from bacteria through fungus, virus and cell back
// to bacteria, whose attack is then Destruction and no longer the stored Toxin.
TEST_F(OptionCycling, TheTypeButtonCyclesAndResetsNameAttackReproductionAndStrip) {
    UnitProperty up = StoredDesign("13");
    up.type = UnitType::Bacteria;
    up.attackType = Interaction::Toxin;
    up.splitType = Reproduction::Stanieria;
    up.unitIndex = 2;
    OpenStored(up);
    struct Step {
        UnitType type;
        const char* letter;
        Interaction attack;
        Reproduction split;
    };
    const std::vector<Step> cycle = {
        {UnitType::Fungus, "f-", Interaction::Toxin, Reproduction::Meiosis},
        {UnitType::Virus, "v-", Interaction::DNADamage, Reproduction::ViralReplication},
        {UnitType::Cell, "c-", Interaction::Phagocytosis, Reproduction::BinaryFission},
        {UnitType::Bacteria, "b-", Interaction::Destruction, Reproduction::BinaryFission},
    };
    // A generated name is the type's letter, a dash and four lower-case letters or digits.
    // regex_match has to match the whole string, so a longer name fails too.
    const std::regex generated("[bfvc]-[a-z0-9]{4}");
    for (const Step& s : cycle) {
        Tap(panel().BTN_Type);
        const std::string name = panel().Input_Name->GetText();
        EXPECT_EQ(panel().type, s.type);
        // The type goes into the design record at once, unlike the smell type, which the first
        // case finds unchanged there until the design is stored.
        EXPECT_EQ(panel().unitProperty.type, s.type);
        EXPECT_EQ(name.substr(0, 2), s.letter);
        EXPECT_TRUE(std::regex_match(name, generated)) << name;
        EXPECT_EQ(panel().attackType, s.attack);
        EXPECT_EQ(panel().splitType, s.split);
        // Both indices have to go back to 0 along with the values, because the next press counts
        // on from the index: a stale one would skip part of the new type's list.
        EXPECT_EQ(panel().attackTypeIndex, 0);
        EXPECT_EQ(panel().splitTypeIndex, 0);
        // The new type's strip, its first model centred.
        for (const UnitTypeModelStruct& c : parts.carousels)
            EXPECT_EQ(c.unitModelRoot->IsActiveSelf(), c.unitType == s.type);
        // Ground has to be the new type's root, since the arrows slide whatever Ground refers to.
        // Its x of 0 is the resting place of model 0.
        EXPECT_EQ(panel().Ground.Get(), CarouselOf(s.type).unitModelRoot.Get());
        EXPECT_EQ(panel().UnitIndex, 0);
        EXPECT_EQ(panel().Ground->GetTransform().LocalPosition().x, 0.0f);
        EXPECT_EQ(panel().currentUnit.Get(), panel().UnitModelList.front().Get());
        // A virus replicates through its hosts: its row tells so in place of the choice.
        EXPECT_EQ(panel().BTN_SplitType->GetGameObject().IsActiveInHierarchy(),
                  s.type != UnitType::Virus);
    }
}

// A fungus has only Toxin and Destruction to choose from. Starting on Toxin, four presses give two
// full rounds, so the wrap is crossed twice.
TEST_F(OptionCycling, ATwoValueAttackListAlternates) {
    UnitProperty up = StoredDesign("14");
    up.type = UnitType::Fungus;
    up.attackType = Interaction::Toxin;
    up.splitType = Reproduction::Meiosis;
    OpenStored(up);
    const std::vector<Interaction> expected = {Interaction::Destruction, Interaction::Toxin,
                                               Interaction::Destruction, Interaction::Toxin};
    for (Interaction a : expected) {
        Tap(panel().BTN_AttackType);
        EXPECT_EQ(panel().attackType, a);
    }
    // The expected label is looked up by its key, so the check does not depend on the wording of
    // the translation.
    EXPECT_EQ(Label(panel().BTN_AttackType),
              LanguageManager::GetTextByKey("unit_interaction_toxin"));
}

// The first press after a stored design is shown moves on from the stored value.
struct FirstPress {
    Interaction storedAttack;
    Interaction nextAttack;
    Reproduction storedSplit;
    Reproduction nextSplit;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FirstPress. Without it a failing case would be listed as raw bytes.
void PrintTo(const FirstPress& c, std::ostream* os) { *os << "stored " << EnumName(c.storedAttack) << " and " << EnumName(c.storedSplit); }

class FirstPressAfterShowing : public DesignerTest,
                               public ::testing::WithParamInterface<FirstPress> {};

// Showing a design has to set the cycle's position from the stored value. If it stayed at 0, a
// stored Opsonin would not be followed by Toxin.
TEST_P(FirstPressAfterShowing, MovesToTheFollowingAllowedValue) {
    UnitProperty up = StoredDesign("15");  // a cell
    up.attackType = GetParam().storedAttack;
    up.splitType = GetParam().storedSplit;
    OpenStored(up);
    Tap(panel().BTN_AttackType);
    EXPECT_EQ(panel().attackType, GetParam().nextAttack);
    Tap(panel().BTN_SplitType);
    EXPECT_EQ(panel().splitType, GetParam().nextSplit);
}

INSTANTIATE_TEST_SUITE_P(
    CellLists, FirstPressAfterShowing,
    ::testing::Values(
        FirstPress{Interaction::Opsonin, Interaction::Toxin, Reproduction::Meiosis,
                   Reproduction::Recombination},
        // The last value of a list goes round to the first.
        FirstPress{Interaction::None, Interaction::Phagocytosis, Reproduction::Stanieria,
                   Reproduction::BinaryFission},
        // A stored value the type does not allow starts the cycle at the first value.
        FirstPress{Interaction::DNADamage, Interaction::Phagocytosis,
                   Reproduction::ViralReplication, Reproduction::BinaryFission}));

// The strip does not wrap, unlike the choice buttons. The stored index 0 puts the panel at one end
// from the start, so the first tap already pushes against it.
TEST_F(OptionCycling, ArrowsStopAtBothEndsOfTheStrip) {
    UnitProperty up = StoredDesign("16");
    up.unitIndex = 0;
    OpenStored(up);
    const int last = static_cast<int>(panel().UnitModelList.size()) - 1;
    // With a single model both ends would be the same, and the walk to the left would prove
    // nothing.
    ASSERT_GE(last, 1);
    // The first model: right (the previous model) springs back and keeps the model.
    Tap(panel().BTN_ArrowRight);
    // The slide has to finish before the position is read, or x would be somewhere on the way.
    StepSeconds(0.3f);
    EXPECT_EQ(panel().UnitIndex, 0);
    EXPECT_FLOAT_EQ(panel().Ground->GetTransform().LocalPosition().x, 0.0f);
    // modelIndex is the number the model's own item carries, not its place in the strip, so it is
    // checked separately from UnitIndex.
    EXPECT_EQ(panel().modelIndex,
              panel().UnitModelList[0]->GetComponent<UnitItem>()->modelIndex);
    // Left walks to the last model and stops there.
    for (int i = 0; i < last + 2; ++i) {
        // Two taps more than needed: with three models last is 2, and of the four taps the final
        // two push against the end.
        Tap(panel().BTN_ArrowLeft);
        StepSeconds(0.3f);
    }
    EXPECT_EQ(panel().UnitIndex, last);
    // Models stand 4 units apart, so the strip rests at -4 times the index, for example -8 for
    // model 2. The remembered start position has to agree with the real one, or the next slide
    // would begin from the wrong place.
    EXPECT_FLOAT_EQ(panel().groundStartPos.x, -4.0f * last);
    EXPECT_FLOAT_EQ(panel().Ground->GetTransform().LocalPosition().x, -4.0f * last);
    EXPECT_EQ(panel().currentUnit.Get(), panel().UnitModelList.back().Get());
    EXPECT_EQ(panel().modelIndex, panel().UnitModelList.back()->GetComponent<UnitItem>()->modelIndex);
}

TEST_F(OptionCycling, TheNameFieldIsLowerCaseAndFillsInAGeneratedName) {
    UnitProperty up = StoredDesign("17");
    up.type = UnitType::Bacteria;
    up.attackType = Interaction::Destruction;
    up.splitType = Reproduction::BinaryFission;
    OpenStored(up);
    Tap(CentreOf(*panel().Input_Name));
    ASSERT_TRUE(panel().Input_Name->IsFocused());
    // No Return is typed here, so the lower case has to appear while the field is still being
    // edited.
    input->Type(std::string(6, '\b') + "ABC");
    Play();
    EXPECT_EQ(panel().Input_Name->GetText(), "abc");
    // Three backspaces remove "abc", and Return then ends the edit on an empty field. That is what
    // brings the generated name, with "b" for bacteria.
    input->Type("\b\b\b\n");
    Play();
    EXPECT_TRUE(std::regex_match(panel().Input_Name->GetText(), std::regex("b-[a-z0-9]{4}")))
        << panel().Input_Name->GetText();
}

struct TypedValue {
    const char* typed;
    const char* shown;
    float value;
};
// Names the case by its typed text in GoogleTest's listing and failure messages.
void PrintTo(const TypedValue& c, std::ostream* os) { *os << "typed " << c.typed; }

class TypedSize : public DesignerTest, public ::testing::WithParamInterface<TypedValue> {};

// The size is limited to 0 to 1. The number, the text and the scale of the current model are
// checked together, because all three have to follow the clamped value and not the typed one.
TEST_P(TypedSize, IsClampedAndShownWithTwoDecimals) {
    OpenStored(StoredDesign("18"));
    Tap(CentreOf(*panel().Input_Size));
    ASSERT_TRUE(panel().Input_Size->IsFocused());
    input->Type(std::string(4, '\b') + GetParam().typed + "\n");
    Play();
    EXPECT_FLOAT_EQ(panel().currentSize, GetParam().value);
    EXPECT_EQ(panel().Text_Size->GetText(), GetParam().shown);
    EXPECT_FLOAT_EQ(panel().currentUnit->GetTransform().LocalScale().x, GetParam().value);
}

// One value above the range, one below it and one inside: 2 becomes 1, -3 becomes 0, and 0.4 stays
// but gains a second decimal.
INSTANTIATE_TEST_SUITE_P(Values, TypedSize,
                         ::testing::Values(TypedValue{"2", "1.00", 1.0f},
                                           TypedValue{"-3", "0.00", 0.0f},
                                           TypedValue{"0.4", "0.40", 0.4f}));

// A tap on a value or the name selects it: what the player types replaces it, Return
// keeps it, Escape gives the value back.
TEST_F(OptionCycling, TypingAfterATapReplacesTheValueAndEscapeCancels) {
    OpenStored(StoredDesign("20"));
    Tap(CentreOf(*panel().Input_Size));
    input->Type("0.5\n");
    Play();
    EXPECT_FLOAT_EQ(panel().currentSize, 0.5f);
    EXPECT_EQ(panel().Text_Size->GetText(), "0.50");

    Tap(CentreOf(*panel().Input_Speed));
    // Without a Return the number is only pending, and it is played in before Escape so that there
    // is something to cancel. The speed then stays at the stored 4.
    input->Type("7.25");
    Play();
    input->PressKey(engine::Key::Escape);
    Play();
    EXPECT_FLOAT_EQ(panel().currentSpeed, 4.0f);
    EXPECT_EQ(panel().Text_Speed->GetText(), "4.00");
    EXPECT_FALSE(panel().Input_Speed->IsFocused());

    Tap(CentreOf(*panel().Input_Name));
    input->Type("pond\n");
    Play();
    EXPECT_EQ(panel().Input_Name->GetText(), "pond");
    // Escape has to give back the last name that was kept, "pond", and not the one the design was
    // opened with.
    Tap(CentreOf(*panel().Input_Name));
    input->Type("zzz");
    Play();
    input->PressKey(engine::Key::Escape);
    Play();
    EXPECT_EQ(panel().Input_Name->GetText(), "pond");
}

// The speed's upper limit is 10, so 12 becomes 10.00 and the bar is full at 1.0. A lone "-" cannot
// be read as a number, so the last good value stays instead of turning into 0.
TEST_F(OptionCycling, ATypedSpeedIsClampedAndANonNumberChangesNothing) {
    OpenStored(StoredDesign("19"));
    Tap(CentreOf(*panel().Input_Speed));
    input->Type(std::string(4, '\b') + "12\n");
    Play();
    EXPECT_FLOAT_EQ(panel().currentSpeed, 10.0f);
    EXPECT_EQ(panel().Text_Speed->GetText(), "10.00");
    EXPECT_FLOAT_EQ(BarOf(panel().Text_Speed, 3), 1.0f);

    Tap(CentreOf(*panel().Input_Speed));
    input->Type(std::string(5, '\b') + "-\n");
    Play();
    EXPECT_FLOAT_EQ(panel().currentSpeed, 10.0f);
}

}  // namespace
}  // namespace petri::testing
