// Mutation and inheritance: the 13 counted draws of an offspring, the neighbour draw, the
// merged record of two spore parents and a virus's gene change in its host.

#include <set>

#include "DishFixture.h"

namespace petri::testing {
namespace {

// One numeric trait as the tests read it: a label for failure messages, a pointer to the member so
// that one loop can compare parent and child, and the bounds a successful mutation moves towards.
struct TraitRead {
    const char* name;
    float UnitProperty::*field;
    float min;
    float max;
};

// These eleven traits plus the smell and hunt signals make the 13 draws counted below. The first
// two rows point at the initial values, because an offspring's current health and energy are set
// from those. A trait added to the mutation needs a row here and a new draw count.
const TraitRead kTraits[] = {
    {"healthPoint", &UnitProperty::initialHealthPoint, 0, 100},
    {"energy", &UnitProperty::initialEnergy, 0, 100},
    {"attackPoint", &UnitProperty::attackPoint, 10, 100},
    {"poisoningPoint", &UnitProperty::poisoningPoint, 10, 50},
    {"poisoningTime", &UnitProperty::poisoningTime, 2, 10},
    {"immunity", &UnitProperty::immunity, 0, 100},
    {"unitSize", &UnitProperty::size, 0.1f, 1},
    {"metabolism", &UnitProperty::metabolism, 1, 10},
    {"weakness", &UnitProperty::weakness, 1, 5},
    {"maxSpeed", &UnitProperty::maxSpeed, 1, 10},
    {"maturityAge", &UnitProperty::maturityAge, 5, 20},
};

// The component is added straight to an object and its methods are called directly, with no
// spawning, so the results depend only on the record passed in and on mutationRate. Tests that
// compare DataCenter counters with absolute numbers need them to start at zero.
class MutationTest : public DishFixture {
protected:
    // The base set-up must run first, since the offspring is parented to its ground. The parent's
    // flags are all raised and its current health and energy set to 12 and 7, so a test can tell a
    // copied value from a reset one.
    void SetUp() override {
        DishFixture::SetUp();
        GameObject* go = GameObject::Create("offspring", &ground->GetTransform());
        mb = go->AddComponent<MicroBehaviour>();
        parent = TestDesign("42");
        parent.smellType = UnitSignal::Delta;
        parent.huntType = UnitSignal::Beta;
        parent.age = 3.5f;
        parent.infected = true;
        parent.speak = true;
        parent.sex = true;
        parent.endLife = parent.dead = parent.maturity = parent.isHost = true;
        parent.healthPoint = 12.0f;
        parent.energy = 7.0f;
    }
    MicroBehaviour* mb = nullptr;
    UnitProperty parent;
};

TEST_F(MutationTest, RateZeroJittersEveryTraitAndKeepsTheSignalsButCountsThirteenDraws) {
    // At rate 0 every draw fails, yet each is still counted. A failed draw varies the trait by up
    // to a tenth: a parent value of 50 gives 45 to 55. The 1e-4 absorbs float rounding.
    mb->mutationRate = 0.0f;
    for (int round = 0; round < 50; ++round) {
        const int before = DataCenter::mutationCount;
        UnitProperty child = mb->StartMutationProperty(parent);
        EXPECT_EQ(DataCenter::mutationCount - before, 13);
        for (const TraitRead& t : kTraits) {
            const float p = parent.*t.field;
            EXPECT_GE(child.*t.field, p * 0.9f - 1e-4f) << t.name;
            EXPECT_LE(child.*t.field, p * 1.1f + 1e-4f) << t.name;
        }
        EXPECT_EQ(child.smellType, parent.smellType);
        EXPECT_EQ(child.huntType, parent.huntType);
    }
    EXPECT_EQ(DataCenter::mutationSuccessCount, 0);
    // Looking up with count leaves the map untouched, whereas the index operator would create the
    // entry whose absence is being checked.
    EXPECT_EQ(DataCenter::TypeMutationCount.count("42"), 0u);
}

TEST_F(MutationTest, RateHundredMovesEveryTraitTowardsABoundAndBothSignals) {
    mb->mutationRate = 100.0f;
    for (int round = 0; round < 50; ++round) {
        UnitProperty child = mb->StartMutationProperty(parent);
        for (const TraitRead& t : kTraits) {
            const float p = parent.*t.field;
            const float v = child.*t.field;
            // A successful draw picks one bound and lands between it and the parent's value. With
            // a parent at 40 and bounds 0 and 100, the result lies in 0 to 40 or in 40 to 100. The
            // parent's value must itself be within the bounds for these two ranges to make sense.
            const bool low = v >= t.min - 1e-4f && v <= p + 1e-4f;
            const bool high = v >= p - 1e-4f && v <= t.max + 1e-4f;
            EXPECT_TRUE(low || high) << t.name << " = " << v;
        }
        // The signals must differ in every round, so a parent signal must not be one that a draw
        // may leave as it is. NeighbourDrawTest shows that only the first value of an enumeration
        // can stay.
        EXPECT_NE(child.smellType, parent.smellType);
        EXPECT_NE(child.huntType, parent.huntType);
        EXPECT_EQ(mb->unitColor, DataCenter::unitSignalColor[child.smellType])
            << "the recorded colour follows the new smell";
    }
    // 50 rounds of 13 draws give 650, and at rate 100 each one is also a success.
    EXPECT_EQ(DataCenter::mutationCount, 50 * 13);
    EXPECT_EQ(DataCenter::mutationSuccessCount, 50 * 13);
    EXPECT_EQ(DataCenter::TypeMutationCount["42"], 50 * 13) << "counted under the parent's id";
    EXPECT_EQ(mb->tempID, "42");
}

TEST_F(MutationTest, OffspringCopiesItsIdentityAndClearsOnlyTheLeavingFlags) {
    // Half the draws succeed on average, so the checks below must hold whether or not a given
    // trait mutated.
    mb->mutationRate = 50.0f;
    UnitProperty child = mb->StartMutationProperty(parent);
    EXPECT_EQ(child.id, parent.id);
    EXPECT_EQ(child.name, parent.name);
    EXPECT_EQ(child.type, parent.type);
    EXPECT_EQ(child.moveType, parent.moveType);
    EXPECT_EQ(child.attackType, parent.attackType);
    EXPECT_EQ(child.splitType, parent.splitType);
    EXPECT_EQ(child.color, parent.color) << "the saved colour stays even if the smell changes";
    EXPECT_EQ(child.age, parent.age);
    // The rate in the record is inherited like any other field. The draws follow the component's
    // own mutationRate, set to 50 above.
    EXPECT_EQ(child.mutationRate, parent.mutationRate);
    // Current health follows the child's newly drawn initial value, not the parent's worn-down 12.
    // Energy works the same way.
    EXPECT_EQ(child.healthPoint, child.initialHealthPoint);
    EXPECT_EQ(child.energy, child.initialEnergy);
    EXPECT_FALSE(child.endLife || child.dead || child.maturity || child.isHost);
    EXPECT_TRUE(child.infected && child.speak && child.sex) << "copied from the parent";
}

TEST_F(MutationTest, SuccessfulDrawLandsBetweenTheChosenBoundAndAValueOutsideTheBounds) {
    mb->mutationRate = 100.0f;
    bool sawBelow = false, sawAbove = false;
    for (int i = 0; i < 200; ++i) {
        // The value starts above both bounds and is not clamped first. The lower bound gives a
        // result in 0 to 120, the upper one in 100 to 120, so a result below 100 proves that the
        // lower bound was picked.
        const float v = mb->ProcessMutationValue(120.0f, 0.0f, 100.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 120.0f);
        if (v > 100.0f) sawAbove = true;  // between 120 and the upper bound 100
        if (v < 100.0f) sawBelow = true;
    }
    EXPECT_TRUE(sawAbove && sawBelow);
    // A failed draw jitters and may leave the bounds.
    mb->mutationRate = 0.0f;
    // A tenth above 98 is 107.8, so some of the 200 jittered results should pass the upper bound
    // of 100. One is enough.
    bool outside = false;
    for (int i = 0; i < 200; ++i) outside |= mb->ProcessMutationValue(98.0f, 0.0f, 100.0f) > 100.0f;
    EXPECT_TRUE(outside);
}

struct NeighbourCase {
    int value;
    int count;
};

// GoogleTest finds this overload by argument type and prints "3 of 7" for a failing case instead
// of the struct's raw bytes.
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.value << " of " << c.count; }

class NeighbourDrawTest : public MutationTest,
                          public ::testing::WithParamInterface<NeighbourCase> {};

// The draw is random, so 2000 tries stand in for a proof that each permitted value can occur.
// ASSERT ends the test at the first bad value instead of repeating the failure up to 2000 times.
TEST_P(NeighbourDrawTest, ReachesEveryOtherValueAndOnlyTheFirstMayStay) {
    const auto [value, count] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = MicroBehaviour::NeighbourDraw(value, count);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, count);
        if (value == count - 1) {
            ASSERT_LT(r, value) << "the last value always goes lower";
        }
        if (value != 0) {
            ASSERT_NE(r, value);
        }
        seen.insert(r);
    }
    // For value 0 of 7 all seven results are possible, itself included. For 3 of 7 six remain, and
    // for 6 of 7 the six lower ones.
    const std::size_t expected =
        value == 0 ? static_cast<std::size_t>(count) : static_cast<std::size_t>(count - 1);
    EXPECT_EQ(seen.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Enumerations, NeighbourDrawTest,
                         ::testing::Values(NeighbourCase{0, 7}, NeighbourCase{3, 7},
                                           NeighbourCase{6, 7}, NeighbourCase{4, 5},
                                           NeighbourCase{0, 5}, NeighbourCase{5, 6}),
                         [](const auto& info) {
                             // Generated names may hold only letters, digits and underscores and
                             // must be unique, so 3 of 7 becomes value_3_of_7.
                             return "value_" + std::to_string(info.param.value) + "_of_" +
                                    std::to_string(info.param.count);
                         });

TEST_F(MutationTest, NeighbourDrawTreatsAValueOutsideTheEnumerationAsTheFirst) {
    for (int i = 0; i < 200; ++i) {
        // 42 is no index into 7 values. The result must still be a valid one, 0 to 6, so a caller
        // can convert it back to the enumeration.
        const int r = MicroBehaviour::NeighbourDraw(42, 7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
}

TEST_F(MutationTest, MergedRecordTakesEachFieldFromAParentAndClearsEveryFlag) {
    UnitProperty a = TestDesign("1");
    UnitProperty b = TestDesign("2");
    b.type = UnitType::Cell;
    b.unitIndex = 2;
    a.unitIndex = 1;
    b.size = 0.9f;
    b.maxSpeed = 8.0f;
    // The raised flags are split between the two parents, so copying a flag from either one would
    // show in the merged record.
    a.sex = a.initialized = a.maturity = true;
    b.infected = b.speak = b.isHost = true;
    bool mixed = false;
    const int before = DataCenter::mutationCount;
    for (int i = 0; i < 100; ++i) {
        UnitProperty m = mb->CombinationProperty({a, b});
        EXPECT_TRUE(m.id == a.id || m.id == b.id);
        EXPECT_TRUE(m.type == a.type || m.type == b.type);
        EXPECT_TRUE(m.unitIndex == a.unitIndex || m.unitIndex == b.unitIndex);
        EXPECT_TRUE(m.size == a.size || m.size == b.size);
        EXPECT_TRUE(m.maxSpeed == a.maxSpeed || m.maxSpeed == b.maxSpeed);
        EXPECT_FALSE(m.infected || m.speak || m.sex || m.endLife || m.dead || m.maturity ||
                     m.isHost || m.initialized);
        // Fields are picked separately, not as whole records: a supplies the type and b the index
        // 2. One such mix in 100 merges is enough.
        if (m.type == UnitType::Bacteria && m.unitIndex == 2) mixed = true;
    }
    EXPECT_TRUE(mixed) << "type from one parent, model index from the other";
    EXPECT_EQ(DataCenter::mutationCount, before) << "merging draws no mutation";
}

TEST_F(MutationTest, GeneChangeAltersOneGeneOfTheHostAndCountsNothing) {
    UnitProperty host = TestDesign("7");
    host.healthPoint = 33.0f;
    host.energy = 44.0f;
    for (int i = 0; i < 100; ++i) {
        // The change is made in place, so the record is restored every round. Otherwise the
        // differences would pile up and the count would pass one.
        mb->unitProperty = host;
        mb->GetGeneChange();
        const UnitProperty& c = mb->unitProperty;
        int changed = 0;
        for (const TraitRead& t : kTraits) changed += (c.*t.field != host.*t.field);
        changed += c.smellType != host.smellType;
        changed += c.huntType != host.huntType;
        changed += c.moveType != host.moveType;
        changed += c.attackType != host.attackType;
        changed += c.messageType != host.messageType;
        changed += c.energyType != host.energyType;
        changed += c.splitType != host.splitType;
        // The comparisons yield 0 or 1 and are summed over 18 genes: eleven numeric and seven
        // enumerated. Zero is accepted because a draw may return the value the gene already had.
        EXPECT_LE(changed, 1);
        // Unlike an offspring, a changed host keeps its current health and energy even when the
        // altered gene is the initial value.
        EXPECT_EQ(c.healthPoint, 33.0f) << "current health stays";
        EXPECT_EQ(c.energy, 44.0f) << "current energy stays";
    }
    EXPECT_EQ(DataCenter::mutationCount, 0);
}

}  // namespace
}  // namespace petri::testing
