// What a loaded design must be before the game uses it: its own digit id, numbers the dish
// can run, and no nesting deep enough to hurt.
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <stdexcept>
#include <string>

#include "StorageFixture.h"
#include "domain/DataCenter.h"
#include "library/UnitDataManager.h"

namespace petri::testing {
namespace {

// Writes small unit files into the scratch folder and loads them through UnitDataManager, checking
// both what reaches the caller and what reaches the log. The outcomes fall into three groups: an
// exception for a wrong id or too deep nesting, a value moved to a bound with one log line, or a
// value passed through silently. Where the log is checked it is cleared just before the call, so
// an earlier row cannot satisfy a later one. One test hands a record straight to
// AcceptLoadedDesign, because JSON has no spelling for the infinities and NaN it needs.
class LoadedDesignTest : public StorageFixture {};

TEST_F(LoadedDesignTest, DesignsWithoutTheirOwnDigitIdAreRefusedWithALogLine) {
    struct Case {
        const char* file;
        const char* json;
    };
    // Six rows are stored as unit_5.json, where only the text 5 would match. The last pairs
    // unit_05.json with id 5, so the id is compared with the file name as text and not as a
    // number.
    const Case cases[] = {
        {"unit_5.json", R"({"id":null,"name":"nameless"})"},
        {"unit_5.json", R"({"name":"no id at all"})"},
        {"unit_5.json", R"({"id":"","name":"empty id"})"},
        {"unit_5.json", R"({"id":"5a","name":"letters"})"},
        {"unit_5.json", R"({"id":"../5","name":"a path"})"},
        {"unit_5.json", R"({"id":"6","name":"another design's id"})"},
        {"unit_05.json", R"({"id":"5","name":"same number, other text"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Write(c.file, c.json);
        engine::Log::Clear();
        EXPECT_THROW(UnitDataManager::LoadUnitData(Path(c.file)), std::invalid_argument);
        EXPECT_TRUE(engine::Log::Contains("design refused"));
        EXPECT_TRUE(engine::Log::Contains(c.file));
    }
    // The same path loads once the id matches, so the refusals above came from the ids and not
    // from the path.
    Write("unit_5.json", R"({"id":"5","name":"fine"})");
    EXPECT_EQ(UnitDataManager::LoadUnitData(Path("unit_5.json")).name, "fine");
}

TEST_F(LoadedDesignTest, OutOfRangeTraitsRunInsideTheirBoundsAndTheFileKeepsThem) {
    struct Case {
        const char* member;
        // A pointer to member lets one loop read whichever float the row names, as up.*c.field.
        float UnitProperty::*field;
        const char* stored;
        float runs;
    };
    // Too large values come back as the upper bound and negative ones as 0. 3e38 is still a finite
    // float (the largest is about 3.4e38), so it gets past the number reader and reaches the
    // bounds.
    const Case brought[] = {
        {"size", &UnitProperty::size, "3e38", DataCenter::maxUnitSize},
        {"maxSpeed", &UnitProperty::maxSpeed, "3e38", DataCenter::maxSpeed},
        {"energy", &UnitProperty::energy, "1e30", DataCenter::maxEnergy},
        {"initialHealthPoint", &UnitProperty::initialHealthPoint, "100.5",
         DataCenter::maxHealthPoint},
        {"poisoningTime", &UnitProperty::poisoningTime, "11.0", DataCenter::maxPoisoningTime},
        {"immunity", &UnitProperty::immunity, "-5.0", 0.0f},
        {"age", &UnitProperty::age, "-1.0", 0.0f},
        {"mutationRate", &UnitProperty::mutationRate, "-0.5", 0.0f},
    };
    // These load unchanged. Attack 3, size 0.05 and mutation rate 250 lie outside what a share
    // code accepts, so the bounds for loading are wider than those for sharing.
    const Case kept[] = {
        {"maxSpeed", &UnitProperty::maxSpeed, "0.5", 0.5f},  // a new design's speed
        {"attackPoint", &UnitProperty::attackPoint, "3.0", 3.0f},
        {"size", &UnitProperty::size, "0.05", 0.05f},
        {"size", &UnitProperty::size, "1.0", 1.0f},
        {"age", &UnitProperty::age, "1e6", 1e6f},
        {"mutationRate", &UnitProperty::mutationRate, "250.0", 250.0f},
    };
    using Group = std::pair<std::span<const Case>, bool>;
    for (const auto& [cases, logged] : {Group{brought, true}, Group{kept, false}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.member) + " " + c.stored);
            // In the raw string \n stays a backslash and an n, so the file is valid JSON while the
            // loaded name holds a real line break. The first row gives
            // {"id":"8","name":"Hot\nRod","size":3e38}.
            const std::string json = std::string(R"({"id":"8","name":"Hot\nRod",")") + c.member +
                                     "\":" + c.stored + "}";
            Write("unit_8.json", json);
            engine::Log::Clear();
            const UnitProperty up = UnitDataManager::LoadUnitData(Path("unit_8.json"));
            EXPECT_EQ(up.*c.field, c.runs);
            EXPECT_EQ(Read("unit_8.json"), json) << "the file is left as it is";
            if (logged) {
                // The assertion stops the test before Lines()[0] is read, which would be out of
                // range on an empty log.
                ASSERT_EQ(engine::Log::Lines().size(), 1u);
                const std::string& line = engine::Log::Lines()[0];
                EXPECT_NE(line.find("design 8"), std::string::npos) << line;
                EXPECT_NE(line.find(std::string(" ") + c.member + " "), std::string::npos) << line;
                EXPECT_EQ(line.find('\n'), std::string::npos) << "the name is escaped";
            } else {
                EXPECT_TRUE(engine::Log::Lines().empty());
            }
        }
    }
}

TEST_F(LoadedDesignTest, TheCheckOnRecordsFromElsewhereCatchesNonFiniteValues) {
    UnitProperty up;
    up.id = "3";
    // Infinity ends differently by field: size goes to its upper bound, while age, which keeps
    // even 1e6 when loaded, goes to 0.
    up.size = std::numeric_limits<float>::infinity();
    up.age = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a clamp made only of < and > would let it through.
    up.energy = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(UnitDataManager::AcceptLoadedDesign(up, "test"));
    EXPECT_EQ(up.size, DataCenter::maxUnitSize);
    EXPECT_EQ(up.age, 0.0f);
    EXPECT_EQ(up.energy, 0.0f);
}

TEST_F(LoadedDesignTest, DeeplyNestedUnitFilesAreRefusedBeforeParsing) {
    // An ignored member may be an object, but not one nested without end.
    const std::string modest = R"({"id":"4","extra":{"a":[[1],[2]]}})";
    Write("unit_4.json", modest);
    EXPECT_EQ(UnitDataManager::LoadUnitData(Path("unit_4.json")).id, "4");
    // The modest text is 4 levels deep and loads; 40 brackets inside the record make 41 and are
    // refused. The brackets balance, so the text is valid JSON and only its depth can be the
    // reason.
    for (std::size_t depth : {std::size_t{40}, std::size_t{200000}}) {
        const std::string deep =
            R"({"id":"4","extra":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
        Write("unit_4.json", deep);
        EXPECT_THROW(UnitDataManager::LoadUnitData(Path("unit_4.json")), std::invalid_argument)
            << depth;
        // The text entry point is tried as well, so the depth check cannot live in the file route
        // alone.
        EXPECT_THROW(UnitDataManager::DeserializeUnitData(deep), std::invalid_argument) << depth;
    }
}

}  // namespace
}  // namespace petri::testing
