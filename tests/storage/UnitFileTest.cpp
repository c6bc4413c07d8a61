// Unit files: the exact text, round trips, lenient reading of members, encodings, atomic
// replacement and the checks on names that become paths.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "domain/UnitProperty.h"
#include "library/UnitDataManager.h"
#include "storage/StorageFixture.h"

namespace petri {
namespace {

using testing::StorageFixture;

// Turns records into unit file text and back, and holds both directions against fixed text, exact
// float bits and bytes encoded by hand. KnownRecord and KnownText are a pair: the text is what the
// record must serialize to, so a change to the fields or their order means editing both.
// SerializeUnitData and DeserializeUnitData work on text alone, while CreateUnitData, LoadUnitData
// and DeleteUnitData add the file and the check of its name. Failures are told apart by type: a
// JSON exception for broken text, invalid_argument for a wrong shape or refused name, system_error
// for a failing file operation.
UnitProperty KnownRecord() {
    UnitProperty k;
    k.id = "1700000000";
    k.name = "Blob";
    k.type = UnitType::Virus;
    k.moveType = UnitMoveType::Biology;
    k.smellType = UnitSignal::Gamma;
    k.huntType = UnitSignal::Eta;
    k.attackType = Interaction::DNADamage;
    k.messageType = Messaging::None;
    k.energyType = Nutrient::Phototroph;
    k.splitType = Reproduction::ViralReplication;
    k.color = {1.0f, 0.5f, 0.25f};
    k.size = 0.1f;
    k.initialHealthPoint = 100;
    k.initialEnergy = 50;
    k.healthPoint = 99.5f;
    k.energy = 3;
    k.attackPoint = 10;
    k.poisoningPoint = 12.5f;
    k.poisoningTime = 2;
    k.immunity = 0;
    k.metabolism = 1.5f;
    k.weakness = 1;
    k.maturityAge = 5;
    k.mutationRate = 1;
    k.age = 0;
    k.maxSpeed = 7.25f;
    k.modelIndex = 3;
    k.unitIndex = 1;
    k.infected = true;
    k.sex = true;
    k.maturity = true;
    k.initialized = true;
    return k;
}

// The members stand in a fixed order, with no blanks and no line breaks between them. Enums are
// written as numbers, so Virus is 2 and Eta is 6; floats with whole values keep a .0; an unset
// modelType is null; flags are written even when false.
constexpr const char* KnownText =
    R"({"id":"1700000000","name":"Blob","type":2,"moveType":2,"smellType":2,"huntType":6,)"
    R"("attackType":2,"messageType":5,"energyType":4,"splitType":4,"modelType":null,)"
    R"("color":{"x":1.0,"y":0.5,"z":0.25},"size":0.1,"initialHealthPoint":100.0,)"
    R"("initialEnergy":50.0,"healthPoint":99.5,"energy":3.0,"attackPoint":10.0,)"
    R"("poisoningPoint":12.5,"poisoningTime":2.0,"immunity":0.0,"metabolism":1.5,)"
    R"("weakness":1.0,"maturityAge":5.0,"mutationRate":1.0,"age":0.0,"maxSpeed":7.25,)"
    R"("modelIndex":3,"unitIndex":1,"infected":true,"speak":false,"sex":true,)"
    R"("endLife":false,"dead":false,"maturity":true,"isHost":false,"initialized":true})";

// Every field away from its default, every flag set, and a name that needs escaping.
UnitProperty EveryFieldSet() {
    UnitProperty up;
    up.id = "42";
    up.name = "say \"hi\" \\ 变形虫 아메바\ttab";
    up.type = UnitType::Cell;
    up.moveType = UnitMoveType::Heat;
    up.smellType = UnitSignal::Zeta;
    up.huntType = UnitSignal::Beta;
    up.attackType = Interaction::Phagocytosis;
    up.messageType = Messaging::Stimulation;
    up.energyType = Nutrient::Thermophiles;
    up.splitType = Reproduction::Meiosis;
    // Empty and not absent, so the round trip would notice if an empty string turned into null.
    up.modelType = "";
    up.color = {0.1f, 0.2f, 0.3f};
    up.size = 0.35f;
    up.initialHealthPoint = 77.7f;
    up.initialEnergy = 66.6f;
    // Small enough to need an exponent, so this form passes through a file too.
    up.healthPoint = 1e-7f;
    up.energy = 100.0f;
    up.attackPoint = 3.0f;
    up.poisoningPoint = 49.99f;
    up.poisoningTime = 9.5f;
    up.immunity = 12.0f;
    up.metabolism = 9.0f;
    up.weakness = 4.4f;
    up.maturityAge = 19.9f;
    up.mutationRate = 0.5f;
    up.age = 123456.78f;
    up.maxSpeed = 10.0f;
    up.modelIndex = -7;
    // The largest 32-bit signed value. The wrong-shape rows below show that an index one past the
    // end of that range is refused.
    up.unitIndex = 2147483647;
    up.infected = up.speak = up.sex = up.endLife = true;
    up.dead = up.maturity = up.isHost = up.initialized = true;
    return up;
}

class UnitFileTest : public StorageFixture {};

TEST_F(UnitFileTest, KnownRecordIsWrittenByteForByte) {
    EXPECT_EQ(UnitDataManager::SerializeUnitData(KnownRecord()), KnownText);

    UnitDataManager::CreateUnitData(Path("unit_1700000000.json"), KnownRecord());
    // The file is the same text behind the three bytes of the UTF-8 byte order mark, which
    // SerializeUnitData itself does not add.
    EXPECT_EQ(Read("unit_1700000000.json"), std::string("\xEF\xBB\xBF") + KnownText);
    EXPECT_FALSE(LeftoverTemporaries());
}

TEST_F(UnitFileTest, EveryFieldSurvivesAFileRoundTrip) {
    const UnitProperty up = EveryFieldSet();
    UnitDataManager::CreateUnitData(Path("unit_42.json"), up);
    // Loading compares the id with the file name, so the record's id 42 and unit_42.json have to
    // agree.
    EXPECT_EQ(UnitDataManager::LoadUnitData(Path("unit_42.json")), up);

    // Letters are stored as UTF-8, only the quote, backslash and tab are escaped.
    std::string text = Read("unit_42.json");
    EXPECT_NE(text.find(R"("name":"say \"hi\" \\ 变形虫 아메바\ttab")"), std::string::npos);
    // The literal is a backslash and a u, the start of a JSON escape by code point, which must not
    // appear for any letter.
    EXPECT_EQ(text.find("\\u"), std::string::npos);
    EXPECT_NE(text.find(R"("modelType":"")"), std::string::npos);
    EXPECT_NE(text.find(R"("type":3,)"), std::string::npos);
}

TEST_F(UnitFileTest, NullAndEmptyStringsStayDifferent) {
    UnitProperty unset;
    UnitProperty empty;
    empty.id = "";
    empty.name = "";
    empty.modelType = "";
    // This goes through text and not through a file, because LoadUnitData refuses a record whose
    // id is null or empty.
    auto a = UnitDataManager::DeserializeUnitData(UnitDataManager::SerializeUnitData(unset));
    auto b = UnitDataManager::DeserializeUnitData(UnitDataManager::SerializeUnitData(empty));
    EXPECT_FALSE(a.id.has_value());
    EXPECT_FALSE(a.name.has_value());
    // Reading an empty optional on the next line would be undefined, so the test stops here if the
    // id is missing.
    ASSERT_TRUE(b.id.has_value());
    EXPECT_EQ(*b.id, "");
    EXPECT_EQ(a, unset);
    EXPECT_EQ(b, empty);
}

TEST_F(UnitFileTest, FloatsUseTheShortestExactText) {
    struct Case {
        float value;
        const char* text;
    };
    // The expected text is the shortest that reads back as the same float: 0.1f is really about
    // 0.100000001, yet 0.1 is enough to find it again. Negative zero keeps its sign, and exponents
    // have a sign and at least two digits, as in 1e-07. 16777216 is 2 to the power 24 and is still
    // written out in full.
    const Case cases[] = {
        {3.0f, "3.0"},
        {0.1f, "0.1"},
        {50.0f, "50.0"},
        {-0.5f, "-0.5"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1e20f, "1e+20"},
        {123456.78f, "123456.78"},
        {16777216.0f, "16777216.0"},
        {0.3f, "0.3"},
        {1e-7f, "1e-07"},
    };
    for (const auto& c : cases) {
        UnitProperty up;
        up.size = c.value;
        std::string text = UnitDataManager::SerializeUnitData(up);
        // The comma closes the number; without it, 3.0 would also be found in a longer one such as
        // 3.01.
        EXPECT_NE(text.find(std::string("\"size\":") + c.text + ","), std::string::npos)
            << c.text << " in " << text;
    }
}

TEST_F(UnitFileTest, FloatsReadBackBitForBit) {
    // The edges of the float range, then a seeded sample of bit patterns.
    std::vector<float> values = {
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.0f, 2.0f),
        std::nextafter(0.1f, 0.0f),
        1.0f / 3.0f,
        16777217.0f,
        -std::numeric_limits<float>::denorm_min(),
        8.589973e9f,
    };
    // The fixed seed gives the same sample on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<std::uint32_t> bits;
    while (values.size() < 1500) {
        float f = std::bit_cast<float>(bits(rng));
        // About 1 pattern in 256 has all exponent bits set and is an infinity or a NaN. Those are
        // saved as zero and could not come back, so the loop draws again until 1500 finite values
        // are there.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        UnitProperty up;
        up.energy = f;
        // The value goes in once as a direct member and once inside the nested color object, so
        // both ways of writing and reading a float are covered.
        up.color.y = f;
        auto back = UnitDataManager::DeserializeUnitData(UnitDataManager::SerializeUnitData(up));
        // Comparing bits also catches a lost sign of zero, since -0.0 == 0.0 is true.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.energy), std::bit_cast<std::uint32_t>(f)) << f;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.color.y), std::bit_cast<std::uint32_t>(f));
    }
}

TEST_F(UnitFileTest, NonFiniteFloatsAreSavedAsZeroSoTheFileStaysReadable) {
    UnitProperty up = KnownRecord();
    // JSON has no number for NaN or infinity, and a null in their place would be refused on
    // reading, as the row with a null energy below shows. Zero is what keeps the saved text
    // loadable.
    up.energy = std::numeric_limits<float>::quiet_NaN();
    up.age = std::numeric_limits<float>::infinity();
    std::string text = UnitDataManager::SerializeUnitData(up);
    UnitProperty back = UnitDataManager::DeserializeUnitData(text);
    EXPECT_EQ(back.energy, 0.0f);
    EXPECT_EQ(back.age, 0.0f);
    EXPECT_TRUE(engine::Log::Contains("non-finite energy"));
}

TEST_F(UnitFileTest, MissingMembersReadAsZeroAndExtraMembersAreIgnored) {
    auto up = UnitDataManager::DeserializeUnitData(
        R"({"unknown":[1,{"deep":null}],"size":0.5,"name":"x","dead":true,"later":"yes"})");
    UnitProperty expected;
    expected.size = 0.5f;
    expected.name = "x";
    expected.dead = true;
    // Comparing the whole record with a default one plus three fields shows both that the absent
    // members took their defaults and that the unknown ones changed nothing.
    EXPECT_EQ(up, expected);
    EXPECT_EQ(UnitDataManager::DeserializeUnitData("{}"), UnitProperty{});

    // Order does not matter.
    auto reordered = UnitDataManager::DeserializeUnitData(
        R"({"initialized":true,"color":{"z":0.3,"x":0.1,"y":0.2},"id":"9"})");
    EXPECT_EQ(*reordered.id, "9");
    EXPECT_EQ(reordered.color, engine::Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(reordered.initialized);
}

TEST_F(UnitFileTest, TextThatIsNotARecordFails) {
    // These surface as exceptions of the JSON library. 1e39 is correct in form but above the
    // largest float, about 3.4e38, so it fails and does not become infinity.
    const char* malformed[] = {"", "{", R"({"size":})", "{\"a\":1}x", R"({"size":1e39})"};
    for (const char* text : malformed) {
        EXPECT_THROW(UnitDataManager::DeserializeUnitData(text), nlohmann::json::exception) << text;
    }
    // These are well-formed JSON of the wrong shape. The enum rows lie just outside their ranges:
    // type ends at 3, splitType at 4, messageType at 5, and huntType cannot be negative. The two
    // index rows are one step past the 32-bit limits. color may be left out entirely, but once
    // present it needs x, y and z.
    const char* wrongShape[] = {
        R"([1,2])",
        "null",
        R"({"color":{"x":1,"y":2}})",
        R"({"color":[1,2,3]})",
        R"({"size":"big"})",
        R"({"dead":1})",
        R"({"id":5})",
        R"({"type":2.5})",
        R"({"modelIndex":2147483648})",
        R"({"unitIndex":-2147483649})",
        R"({"energy":null})",
        R"({"type":4})",
        R"({"huntType":-1})",
        R"({"splitType":5})",
        R"({"messageType":6})",
    };
    for (const char* text : wrongShape) {
        EXPECT_THROW(UnitDataManager::DeserializeUnitData(text), std::invalid_argument) << text;
    }
    // Whole numbers may carry a fraction.
    auto up = UnitDataManager::DeserializeUnitData(R"({"type":3.0,"modelIndex":2.0})");
    // 3.0 is taken as 3 because nothing is lost, whereas 2.5 is refused above.
    EXPECT_EQ(up.type, UnitType::Cell);
    EXPECT_EQ(up.modelIndex, 2);
}

TEST_F(UnitFileTest, ReadsEveryByteOrderMarkedEncoding) {
    const std::string json = R"({"id":"7","name":"세포 细胞 😀"})";
    auto utf16 = [&](bool bigEndian) {
        // Encode the UTF-8 text above as UTF-16 by hand (BMP letters and one surrogate pair).
        std::u32string cps;
        for (std::size_t i = 0; i < json.size();) {
            auto c = static_cast<unsigned char>(json[i]);
            // The lead byte gives the length of the sequence. Stepping by that length keeps i on
            // lead bytes, which holds only for valid UTF-8 such as the literal above; nothing here
            // checks for stray continuation bytes.
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // Masks off the length bits of the lead byte, then the loop appends six bits per
            // continuation byte. For 세, stored as EC 84 B8, the length is 3 and the mask 0x0F, so
            // cp goes from 0xC to 0x304 and then to 0xC138.
            char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (json[i + k] & 0x3F);
            cps += cp;
            i += len;
        }
        // The mark is U+FEFF written in the chosen byte order, which is how a reader can tell the
        // two UTF-16 forms apart.
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        auto put = [&](unsigned u) {
            char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            out += bigEndian ? hi : lo;
            out += bigEndian ? lo : hi;
        };
        for (char32_t cp : cps) {
            if (cp >= 0x10000) {
                // Code points from 0x10000 up need two units. For 😀, U+1F600, the remainder is
                // 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
                put(0xD800 + ((cp - 0x10000) >> 10));
                put(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                put(cp);
            }
        }
        return out;
    };
    // Each encoding in turn as the file of design 7 (a file holds its own id).
    const std::pair<const char*, std::string> files[] = {
        {"utf-8", json},
        {"utf-8 with mark", "\xEF\xBB\xBF" + json},
        {"utf-16 le", utf16(false)},
        {"utf-16 be", utf16(true)},
    };
    for (const auto& [name, bytes] : files) {
        // Each encoding overwrites the same file, whose number has to stay 7 to match the id in
        // the text.
        Write("unit_7.json", bytes);
        UnitProperty up = UnitDataManager::LoadUnitData(Path("unit_7.json"));
        ASSERT_TRUE(up.name.has_value()) << name;
        EXPECT_EQ(*up.name, "세포 细胞 😀") << name;
        EXPECT_EQ(*up.id, "7") << name;
    }
}

TEST_F(UnitFileTest, WritingReplacesWholeAndFailuresReachTheCaller) {
    UnitDataManager::CreateUnitData(Path("unit_1.json"), EveryFieldSet());
    // The record's id is 1700000000 while the file is unit_1.json. Writing does not compare the
    // two; only loading does.
    UnitDataManager::CreateUnitData(Path("unit_1.json"), KnownRecord());
    EXPECT_EQ(Read("unit_1.json"), std::string("\xEF\xBB\xBF") + KnownText);

    // The last part of the path is a proper unit file name, so the name check passes and the
    // missing folder causes the failure.
    EXPECT_THROW(UnitDataManager::CreateUnitData(Path("no_such_dir/unit_1.json"), KnownRecord()),
                 std::system_error);
    EXPECT_THROW(UnitDataManager::LoadUnitData(Path("unit_2.json")), std::system_error);
    EXPECT_FALSE(LeftoverTemporaries());

    EXPECT_TRUE(UnitDataManager::ExistsData(Path("unit_1.json")));
    UnitDataManager::DeleteUnitData(Path("unit_1.json"));
    EXPECT_FALSE(UnitDataManager::ExistsData(Path("unit_1.json")));
    // Deleting a file that is already gone is not an error, so a deletion can be repeated.
    EXPECT_NO_THROW(UnitDataManager::DeleteUnitData(Path("unit_1.json")));
    EXPECT_FALSE(UnitDataManager::ExistsData(dir.string()));  // a folder is not a file
}

TEST_F(UnitFileTest, OnlyDigitIdsBecomeFileNames) {
    EXPECT_EQ(UnitDataManager::UnitFileName(std::string("1700000000")), "unit_1700000000");
    EXPECT_EQ(UnitDataManager::UnitFilePath("/data", "unit_12"), "/data/unit_12.json");
    EXPECT_EQ(UnitDataManager::IndexPath("/data"), "/data/MicroDataFile.xml");

    // The bytes EF BC 91 are the full-width digit one. A test for digits that follows Unicode
    // would accept it, but only 0 to 9 may appear in an id.
    const char* badIds[] = {"", "12a", "../1", "1/2", "-1", " 1", "1 ", "\xEF\xBC\x91", "1\n2"};
    for (const char* id : badIds) {
        engine::Log::Clear();
        EXPECT_FALSE(UnitDataManager::UnitFileName(std::string(id)).has_value()) << id;
        EXPECT_TRUE(engine::Log::Contains("refused design id")) << id;
        // The path builder has to refuse the same ids once they are joined to the prefix, as in
        // unit_../1, without relying on UnitFileName having been asked first.
        EXPECT_FALSE(UnitDataManager::UnitFilePath(dir.string(), std::string("unit_") + id)) << id;
    }
    EXPECT_FALSE(UnitDataManager::UnitFileName(std::nullopt).has_value());

    // The whole name has to match, including case: an extension, a leading folder, a trailing step
    // up or a second underscore each spoils it.
    const char* badNames[] = {"unit_",    "unit_1.json", "Unit_1", "unit_../../etc/passwd",
                              "x/unit_1", "unit_1/..",   "unit__1"};
    for (const char* name : badNames) {
        engine::Log::Clear();
        EXPECT_FALSE(UnitDataManager::UnitFilePath(dir.string(), name).has_value()) << name;
        EXPECT_TRUE(engine::Log::Contains("refused file name")) << name;
    }
    // The file operations themselves refuse any other file name, before touching the disk.
    Write("notes.json", KnownText);
    // The last entry ends in a line break, which a pattern whose end may match before a final
    // newline would let through.
    const std::string refused[] = {Path("notes.json"),  Path("unit_1.json.bak"),
                                   Path("unit_x.json"), dir.string() + "/unit_1.json/..",
                                   Path("unit_.json"),  "unit_1.json\n"};
    for (const std::string& path : refused) {
        // Only notes.json exists, yet each path gives invalid_argument and not system_error, so
        // the name is judged before the file is opened.
        EXPECT_THROW(UnitDataManager::CreateUnitData(path, KnownRecord()), std::invalid_argument)
            << path;
        EXPECT_THROW(UnitDataManager::LoadUnitData(path), std::invalid_argument) << path;
        EXPECT_THROW(UnitDataManager::DeleteUnitData(path), std::invalid_argument) << path;
    }
    // The refused create and delete were both aimed at this existing file, and its text has to be
    // unchanged.
    EXPECT_EQ(Read("notes.json"), KnownText);
    EXPECT_FALSE(engine::TextFile::Exists(Path("unit_1.json.bak")));

    // A refused log line cannot smuggle in a line break.
    engine::Log::Clear();
    UnitDataManager::UnitFilePath(dir.string(), "unit_1\nforged");
    // Exactly one entry has to appear, so the line break in the name neither splits the message
    // nor adds a second one.
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0].find('\n'), std::string::npos);
}

}  // namespace
}  // namespace petri
