// The domain vocabulary: enumeration numbers, names and keys, the unit record as a value,
// and the shared state's process-start values.
#include <gtest/gtest.h>

#include "domain/DataCenter.h"
#include "domain/OrderedMap.h"
#include "domain/Enumerations.h"
#include "domain/UnitProperty.h"
#include "engine/core/Log.h"

namespace petri {
namespace {

// Pins down the vocabulary the rest of the game shares: enumeration numbers and names,
// localisation keys, unit records compared by value, and the order kept by OrderedMap. DataCenter
// is static state that outlives a test, so the fixture resets it both before and after each one,
// which keeps the tests independent of their order. The enumeration, record and map tests work on
// constants and local values and do not read that state.
class DomainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        DataCenter::ResetToInitialValues();
    }
    void TearDown() override { DataCenter::ResetToInitialValues(); }
};

// These numbers can arrive from files, as the damaged-file case further down shows, so renumbering
// a member would change the meaning of data already saved.
TEST_F(DomainTest, EnumerationNumbersBind) {
    EXPECT_EQ(EnumNumber(UnitType::Virus), 2);
    EXPECT_EQ(EnumNumber(UnitType::Cell), 3);
    EXPECT_EQ(EnumNumber(UnitMoveType::None), 5);
    EXPECT_EQ(EnumNumber(UnitSignal::Eta), 6);
    EXPECT_EQ(EnumNumber(Interaction::Phagocytosis), 4);
    EXPECT_EQ(EnumNumber(Messaging::Stimulation), 4);
    EXPECT_EQ(EnumNumber(Nutrient::Phototroph), 4);
    EXPECT_EQ(EnumNumber(Reproduction::ViralReplication), 4);
    EXPECT_EQ(EnumNumber(LanguageType::English), 4);
    EXPECT_EQ(EnumNumber(DeviceType::ipad), 2);
}

TEST_F(DomainTest, NamesComeFromTheTableAndLowerCaseFollows) {
    struct Case {
        std::string name, lower, expectedName, expectedLower;
    };
    // Lower case changes letters only and adds no separators: "DNADamage" becomes "dnadamage". The
    // row for languages takes its two names from different members, ChineseTraditional for the
    // plain name and Korean for the lower-case one.
    const Case cases[] = {
        {EnumName(UnitSignal::Alpha), EnumNameLower(UnitSignal::Alpha), "Alpha", "alpha"},
        {EnumName(Interaction::DNADamage), EnumNameLower(Interaction::DNADamage), "DNADamage",
         "dnadamage"},
        {EnumName(Reproduction::BinaryFission), EnumNameLower(Reproduction::BinaryFission),
         "BinaryFission", "binaryfission"},
        {EnumName(LanguageType::ChineseTraditional), EnumNameLower(LanguageType::Korean),
         "ChineseTraditional", "korean"},
        {EnumName(DeviceType::iphonex), EnumNameLower(DeviceType::iphonex), "iphonex", "iphonex"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.expectedName);
        EXPECT_EQ(c.lower, c.expectedLower);
    }
    // A number read from a damaged file is shown as the number, not as garbage.
    EXPECT_EQ(EnumName(static_cast<UnitType>(9)), "9");
    // Covers the low side of the range, as 9 above covers the high side. A cast from a number does
    // no checking, so IsDefined has to.
    EXPECT_FALSE(IsDefined(static_cast<UnitType>(-1)));
    // The lookup back from a name is case-sensitive and returns an empty optional for an unknown
    // name, so lower-cased names do not make the round trip.
    EXPECT_EQ(EnumFromName<LanguageType>("Japanese"), LanguageType::Japanese);
    EXPECT_FALSE(EnumFromName<LanguageType>("japanese").has_value());
}

TEST_F(DomainTest, KeyTablesHoldTheKeysAndNothingForSignals) {
    EXPECT_EQ(DataCenter::LGKeys_unitType.size(), 4u);
    EXPECT_TRUE(DataCenter::LGKeys_smellType.empty());
    EXPECT_EQ(DataCenter::LGKeys_attackType.size(), 6u);
    EXPECT_EQ(DataCenter::LGKeys_moveType.size(), 6u);
    EXPECT_EQ(DataCenter::LGKeys_messageType.size(), 6u);
    EXPECT_EQ(DataCenter::LGKeys_energyType.size(), 5u);
    EXPECT_EQ(DataCenter::LGKeys_splitType.size(), 5u);

    // Keys cannot be built from the member names by one rule: this one keeps the capital F of
    // "binaryFission", while the DNADamage key is all lower case. Each has to match the language
    // table as it is spelled.
    EXPECT_EQ(DataCenter::LGKeys_splitType.at(Reproduction::BinaryFission),
              "unit_reproduction_binaryFission");
    EXPECT_EQ(DataCenter::LGKeys_attackType.at(Interaction::DNADamage),
              "unit_interaction_dnadamage");
    EXPECT_EQ(DataCenter::LGKeys_moveType.at(UnitMoveType::None), "unit_movement_none");
    EXPECT_EQ(DataCenter::LGKeys_energyType.at(Nutrient::Thermophiles),
              "unit_nutrient_thermophiles");
    EXPECT_EQ(DataCenter::LGKeys_messageType.at(Messaging::Pyroptosis),
              "unit_messaging_pyroptosis");
    EXPECT_EQ(DataCenter::LGKeys_unitType.at(UnitType::Cell), "unit_type_cell");
    // Casting 0 up to the count minus one visits every signal as long as the numbers run from 0
    // without gaps.
    for (int i = 0; i < EnumCount<UnitSignal>(); ++i) {
        EXPECT_FALSE(DataCenter::LGKeys_smellType.contains(static_cast<UnitSignal>(i)));
    }
}

TEST_F(DomainTest, UnitPropertyIsAValue) {
    UnitProperty a;
    a.id = "17";
    a.name = "amoeba";
    a.size = 0.5f;
    a.smellType = UnitSignal::Gamma;
    UnitProperty b = a;
    EXPECT_EQ(a, b);
    // Changes one member of each kind in the copy, a text, a part of the nested colour and a plain
    // flag, so that shared storage in any of them would show up in a.
    b.name = "changed";
    b.color.x = 1.0f;
    b.dead = true;
    EXPECT_EQ(*a.name, "amoeba");
    EXPECT_EQ(a.color.x, 0.0f);
    EXPECT_FALSE(a.dead);
    EXPECT_NE(a, b);

    // Unset and empty identities are different designs.
    UnitProperty unset, empty;
    empty.id = "";
    EXPECT_NE(unset, empty);
}

// SetUp has just called ResetToInitialValues, so these are the values that call restores; a new
// default must be set there too.
TEST_F(DomainTest, ProcessStartValues) {
    EXPECT_TRUE(DataCenter::SunOn);
    EXPECT_TRUE(DataCenter::OxygenOn);
    EXPECT_FALSE(DataCenter::LightOn || DataCenter::CleanOn || DataCenter::HeatOn);
    EXPECT_EQ(DataCenter::deviceType, DeviceType::iphone);
    EXPECT_EQ(DataCenter::mLanguage, LanguageType::ChineseSimplified);
    EXPECT_EQ(DataCenter::virusColor, engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(DataCenter::SelectedUnitProperty.Empty());
    EXPECT_FALSE(DataCenter::versionKey.empty());
    EXPECT_FLOAT_EQ(DataCenter::minUnitSize, 0.1f);
    EXPECT_FLOAT_EQ(DataCenter::maxPoisoningPoint, 50.0f);
    EXPECT_FLOAT_EQ(DataCenter::minMaturityAge, 5.0f);
}

// Dropping an id leaves its place free, and the next new id takes the place freed last. New ids go
// to the end only when no place is free, so the order is not simply the order of picking.
TEST_F(DomainTest, SelectionGivesTheMostRecentlyFreedPlaceToTheNextPick) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "+id" picks, "-id" drops
        std::vector<std::string> order;
    };
    // In TwoFreedLastFirst, P, Q and R take places 0, 1 and 2. Dropping P and then Q frees 0 and
    // then 1, so S takes 1 and T takes 0, giving T, S, R. In FreeAtEndThenAppend, R takes place 1
    // from Q, and S finds nothing free and is appended.
    const Case cases[] = {
        {"ReplaceOne", {"+P", "+Q", "+R", "-P", "+S"}, {"S", "Q", "R"}},
        {"TwoFreedLastFirst", {"+P", "+Q", "+R", "-P", "-Q", "+S", "+T"}, {"T", "S", "R"}},
        {"FreeAtEndThenAppend", {"+P", "+Q", "-Q", "+R", "+S"}, {"P", "R", "S"}},
        {"RepickKeepsItsPlace", {"+P", "+Q", "+P"}, {"P", "Q"}},
    };
    for (const Case& c : cases) {
        // A new map for each case, so places freed in one case cannot affect the order in the
        // next.
        OrderedMap<std::string, UnitProperty> sel;
        for (const std::string& step : c.steps) {
            if (step[0] == '+') {
                sel.Set(step.substr(1), UnitProperty{});
            } else {
                sel.Remove(step.substr(1));
            }
        }
        EXPECT_EQ(sel.Keys(), c.order) << c.name;
        // Catches an id counted twice: RepickKeepsItsPlace makes three picks but must report 2.
        EXPECT_EQ(sel.Size(), c.order.size()) << c.name;
    }
}

}  // namespace
}  // namespace petri
