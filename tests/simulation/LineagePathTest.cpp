// The path the lineage view shows: a hand-built line of descent, compacted to the
// generations where something notable changed, with what changed against the step below.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/LineagePath.h"

namespace petri::testing {
namespace {

UnitProperty Base() {
    UnitProperty up;
    up.id = "3";
    up.name = "coccus";
    up.type = UnitType::Bacteria;
    up.smellType = UnitSignal::Beta;
    up.huntType = UnitSignal::Gamma;
    up.attackType = Interaction::Destruction;
    up.splitType = Reproduction::BinaryFission;
    up.size = 0.5f;
    up.maxSpeed = 4.0f;
    up.initialHealthPoint = 80.0f;
    up.initialEnergy = 80.0f;
    up.attackPoint = 30.0f;
    up.poisoningPoint = 20.0f;
    up.poisoningTime = 4.0f;
    up.immunity = 40.0f;
    up.metabolism = 3.0f;
    up.weakness = 2.0f;
    up.maturityAge = 10.0f;
    return up;
}

// One generation of the hand-built line: how its record differs from its parent's.
struct Generation {
    float sizeStep = 0.0f;    // range 0.9: 0.09 is a tenth
    float attackStep = 0.0f;  // range 90: 9 is a tenth
    UnitSignal smell = UnitSignal::Beta;
};

// Generation 0 is placed; each further entry is the child of the one before.
const Generation kLine[] = {
    {},                                  // g0 placed
    {0.02f, 0.0f},                       // g1 jitter
    {0.02f, 0.0f},                       // g2 jitter (0.04 since g0)
    {0.0f, 0.0f, UnitSignal::Delta},     // g3 the signal changes
    {0.0f, 5.0f, UnitSignal::Delta},     // g4 5 of attack
    {0.0f, 5.0f, UnitSignal::Delta},     // g5 10 since g3: a tenth of the range
    {0.01f, 0.0f, UnitSignal::Delta},    // g6 the unit looked at
};

struct Built {
    LineageBook book;
    std::vector<LineageId> ids;
};

void BuildLine(Built& out) {
    UnitProperty up = Base();
    out.ids.push_back(out.book.Place(up, 0.0f));
    for (std::size_t g = 1; g < std::size(kLine); ++g) {
        up.size += kLine[g].sizeStep;
        up.attackPoint += kLine[g].attackStep;
        up.smellType = kLine[g].smell;
        out.ids.push_back(out.book.Birth({out.ids.back(), 0}, up, static_cast<float>(g)));
        // A sibling that died takes nothing off the path.
        out.book.Death(out.book.Birth({out.ids[g - 1], 0}, Base(), 0.5f), 0.7f);
    }
}

struct ExpectedStep {
    int generation;
    int folded;
    std::vector<std::string> changedKeys;  // largest first
};

TEST(LineagePath, ACompactedPathShowsTheNotableGenerationsAndWhatChangedSinceTheStepBelow) {
    Built line;
    BuildLine(line);
    const std::vector<ExpectedStep> expected = {
        {6, 0, {"trait_size"}},                          // against g5
        {5, 1, {"trait_attackPoint"}},                   // g4 folded: 10 of attack since g3
        {3, 2, {"trait_smell", "trait_size"}},           // g1, g2 folded: their size adds up
        {0, 0, {}},                                      // the placed unit
    };
    const std::vector<LineageStep> steps = LineagePath::Steps(line.book, line.ids.back());
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].node.generation, expected[i].generation);
        EXPECT_EQ(steps[i].folded, expected[i].folded);
        std::vector<std::string> keys;
        for (const LineageChange& c : steps[i].changes) keys.push_back(c.key);
        EXPECT_EQ(keys, expected[i].changedKeys);
    }
    // The sums of the folded generations, not the last one alone.
    const LineageChange& size = steps[2].changes[1];
    EXPECT_NEAR(size.after - size.before, 0.04f, 1e-5f);
    EXPECT_EQ(steps[2].changes[0].value, "delta");
    EXPECT_TRUE(steps[2].changes[0].choice);
    const LineageChange& attack = steps[1].changes[0];
    EXPECT_NEAR(attack.after - attack.before, 10.0f, 1e-4f);
    EXPECT_EQ(LineagePath::Describe(attack, "Attack power"), "Attack power +10.00");
    EXPECT_EQ(LineagePath::Describe(steps[2].changes[0], "Signal"), "Signal delta");
}

TEST(LineagePath, EveryGenerationIsAStepWhenNothingIsFolded) {
    Built line;
    BuildLine(line);
    const std::vector<LineageStep> steps = LineagePath::Steps(line.book, line.ids.back(), 0.0f);
    ASSERT_EQ(steps.size(), std::size(kLine));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].node.id, line.ids[steps.size() - 1 - i]);
        EXPECT_EQ(steps[i].folded, 0);
    }
    // g1 against its parent: its own jitter only.
    ASSERT_EQ(steps[5].changes.size(), 1u);
    EXPECT_NEAR(steps[5].changes[0].after - steps[5].changes[0].before, 0.02f, 1e-5f);
    EXPECT_TRUE(steps.back().changes.empty());
}

TEST(LineagePath, APlacedUnitAndAnUnknownIdAreShortPaths) {
    Built line;
    BuildLine(line);
    const auto placed = LineagePath::Steps(line.book, line.ids.front());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].node.generation, 0);
    EXPECT_TRUE(placed[0].changes.empty());
    EXPECT_TRUE(LineagePath::Steps(line.book, 0).empty());
    EXPECT_TRUE(LineagePath::Steps(line.book, 99999).empty());
}

TEST(LineagePath, AChangeOfEachKindIsNamedByItsRowAndTheLargestMovesComeFirst) {
    struct Case {
        const char* name;
        void (*change)(UnitProperty&);
        const char* key;
        bool choice;
        const char* value;  // a choice's new value as the info panel writes it
    };
    const Case cases[] = {
        {"kind", [](UnitProperty& u) { u.type = UnitType::Fungus; }, "trait_type", true, "Fungus"},
        {"hunted signal", [](UnitProperty& u) { u.huntType = UnitSignal::Alpha; }, "trait_hunt",
         true, "alpha"},
        {"attack", [](UnitProperty& u) { u.attackType = Interaction::Toxin; }, "trait_attack",
         true, "toxin"},
        {"reproduction", [](UnitProperty& u) { u.splitType = Reproduction::Meiosis; },
         "trait_split", true, "meiosis"},
        {"top speed", [](UnitProperty& u) { u.maxSpeed = 5.8f; }, "trait_speed", false, ""},
        {"health", [](UnitProperty& u) { u.initialHealthPoint = 60.0f; }, "trait_healthPoint",
         false, ""},
        {"maturity", [](UnitProperty& u) { u.maturityAge = 12.0f; }, "trait_maturityAge", false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitProperty newer = Base();
        c.change(newer);
        newer.immunity += 1.0f;  // a small move beside it, listed after
        const auto changes = LineagePath::Changes(Base(), newer);
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_STREQ(changes[0].key, c.key);
        EXPECT_EQ(changes[0].choice, c.choice);
        if (c.choice) {
            EXPECT_EQ(changes[0].value, c.value);
        }
        EXPECT_STREQ(changes[1].key, "trait_immunity");
        EXPECT_GT(changes[0].share, changes[1].share);
    }
}

TEST(LineagePath, ASecondParentLeavesThePathOnTheFirstParentsLine) {
    LineageBook book;
    const LineageId a = book.Place(Base(), 0.0f);
    UnitProperty other = Base();
    other.smellType = UnitSignal::Alpha;
    const LineageId b = book.Place(other, 0.0f);
    const LineageId b1 = book.Birth({b, 0}, other, 1.0f);
    UnitProperty child = Base();
    child.size = 0.8f;
    const LineageId mated = book.Birth({a, b1}, child, 2.0f);
    const auto steps = LineagePath::Steps(book, mated);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].node.id, a);
    EXPECT_EQ(steps[0].node.generation, 2);  // one more than b1, though a is its parent
    ASSERT_EQ(steps[0].changes.size(), 1u);
    EXPECT_STREQ(steps[0].changes[0].key, "trait_size");
}

}  // namespace
}  // namespace petri::testing
