// Share codes: every design comes back from its code as the same design, and a damaged
// code is refused with a message that names the damage.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/AppFolders.h"
#include "engine/core/Resources.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"

namespace petri::testing {
namespace {

// Designs go through ShareCode::Encode to text and back through ShareCode::Decode, and the result
// is compared with Expected(), which takes away what a code does not carry. Unusual() supplies the
// starting record for most cases: a test takes a fresh copy and alters a field or two, so a
// failure points at that change. Refusals are tried on both sides, with designs handed to Encode
// and with codes handed to Decode. Codes holding bad values are built with Payload and Wrap
// instead of Encode, which would refuse them, so they reach Decode with a matching checksum.
std::vector<UnitProperty> DefaultDesigns() {
    // The folders are set through static calls, so one chosen by an earlier test in the same
    // process could still be in force here.
    engine::AppFolders::Reset();
    std::vector<UnitProperty> designs;
    for (const auto& file : engine::Resources::LoadAllText("DefaultUnitData"))
        designs.push_back(UnitDataManager::DeserializeUnitData(file.text));
    return designs;
}

// A design with every carried field off its default, a name that needs escaping in JSON
// and letters outside ASCII, and run-time fields a code must drop.
UnitProperty Unusual() {
    UnitProperty up;
    up.id = "20261223164000";
    up.name = "藻 \"q\\uote\" 한";
    up.type = UnitType::Cell;
    up.moveType = UnitMoveType::None;
    up.smellType = UnitSignal::Eta;
    up.huntType = UnitSignal::Beta;
    up.attackType = Interaction::Phagocytosis;
    up.messageType = Messaging::Pyroptosis;
    up.energyType = Nutrient::Phototroph;
    up.splitType = Reproduction::Meiosis;
    up.modelType = "free text";
    // 0.1 has no exact binary form, so a code that went through rounded decimals could return a
    // neighbouring value and fail the comparison.
    up.color = {0.1f, 1.0f, 0.0f};
    up.size = 0.1f;
    // Just under the top speed of 10: rounding to fewer digits would turn it into 10.
    up.maxSpeed = 9.999999f;
    up.initialHealthPoint = 100.0f;
    up.initialEnergy = 0.0f;
    // Health and energy differ from their initial values of 100 and 0 on purpose: if a code
    // carried the run-time values, 3 and 4 would come back and the comparison would fail.
    up.healthPoint = 3.0f;
    up.energy = 4.0f;
    up.attackPoint = 10.0f;
    up.poisoningPoint = 49.5f;
    up.poisoningTime = 2.25f;
    up.immunity = 33.333332f;
    up.metabolism = 10.0f;
    up.weakness = 1.2f;
    up.maturityAge = 19.75f;
    up.mutationRate = 1.0f;
    up.age = 12.0f;
    // The highest model number that a code takes; 256 is refused by Encode below.
    up.modelIndex = 255;
    up.unitIndex = 7;
    // All the flags are set because a decoded design has them false; one left false here would not
    // show whether the code drops it.
    up.infected = up.speak = up.sex = up.endLife = true;
    up.dead = up.maturity = up.isHost = up.initialized = true;
    return up;
}

// What a design should come back as: no id, no run-time state, no free model text.
UnitProperty Expected(const UnitProperty& design) {
    // Starts from a full copy, so a field added to UnitProperty is expected to survive the trip
    // unless it is reset here.
    UnitProperty up = design;
    up.id.reset();
    up.modelType.reset();
    // A decoded design starts at its initial values: for Unusual(), health 3 becomes 100 and
    // energy 4 becomes 0.
    up.healthPoint = up.initialHealthPoint;
    up.energy = up.initialEnergy;
    up.age = 0.0f;
    up.infected = up.speak = up.sex = up.endLife = false;
    up.dead = up.maturity = up.isHost = up.initialized = false;
    return up;
}

TEST(ShareCodeRoundTrip, EveryDesignComesBackAsTheSameRecord) {
    std::vector<UnitProperty> designs = DefaultDesigns();
    // Without this check, a resource folder that yields nothing would leave just the hand-made
    // designs below and the test would still pass.
    ASSERT_GE(designs.size(), 6u);
    designs.push_back(Unusual());
    // A missing name and an empty one are different values of the optional, so each makes its own
    // trip.
    UnitProperty unnamed = Unusual();
    unnamed.name.reset();
    designs.push_back(unnamed);
    UnitProperty empty = Unusual();
    empty.name = "";
    designs.push_back(empty);
    // The limit counts bytes, not letters. A name of exactly kMaxNameBytes must pass; one byte
    // more is refused in the Encode test below.
    UnitProperty longest = Unusual();
    longest.name = std::string(ShareCode::kMaxNameBytes, 'n');
    designs.push_back(longest);

    for (const UnitProperty& design : designs) {
        const auto code = ShareCode::Encode(design);
        // ASSERT rather than EXPECT, because the lines below read code.value, which a refused
        // design does not have.
        ASSERT_TRUE(code) << code.error;
        // One line of printable ASCII, short enough for a chat message.
        for (char c : *code.value) EXPECT_TRUE(c > 0x20 && c < 0x7F) << *code.value;
        // rfind with position 0 can match nowhere but at the start, so this tests for a prefix
        // without searching the rest.
        EXPECT_EQ(code.value->rfind(ShareCode::kPrefix, 0), 0u);
        // The length promise covers names of up to 24 bytes. The name in Unusual() takes 16 bytes
        // in UTF-8 and is held to it; the longest name and the missing one are not.
        if (design.name && design.name->size() <= 24) EXPECT_LE(code.value->size(), 150u);

        const auto back = ShareCode::Decode(*code.value);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, Expected(design)) << *code.value;
        // Shared() must give the same record directly that the trip through text gives, so a
        // caller can compare designs without encoding them.
        EXPECT_EQ(ShareCode::Shared(design), Expected(design));
        // Floats come back bit for bit, not merely close.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value->immunity),
                  std::bit_cast<std::uint32_t>(design.immunity));
        // And the same design always gives the same code.
        EXPECT_EQ(*ShareCode::Encode(*back.value).value, *code.value);
    }
}

// Everything the designer can store comes back from its code: sizes and speeds from 0 to
// their tops (a new design's speed is drawn from 0, a typed value is held only at 0), and
// any name the field takes, control characters included.
TEST(ShareCodeRoundTrip, EveryValueTheDesignerStoresTravels) {
    struct Case {
        const char* what;
        void (*set)(UnitProperty&);
    };
    // Some literals are written oddly to keep their bytes. In "a\x01" "b" the split ends the hex
    // escape, since b is itself a hex digit and would be read as part of it. The length 3 in
    // std::string("a\0b", 3) keeps what follows the NUL, where a plain conversion would stop.
    const Case cases[] = {
        {"size 0", [](UnitProperty& u) { u.size = 0.0f; }},
        {"size 0.05", [](UnitProperty& u) { u.size = 0.05f; }},
        {"size 1", [](UnitProperty& u) { u.size = 1.0f; }},
        {"speed 0", [](UnitProperty& u) { u.maxSpeed = 0.0f; }},
        {"speed 0.37", [](UnitProperty& u) { u.maxSpeed = 0.37f; }},
        {"speed 10", [](UnitProperty& u) { u.maxSpeed = 10.0f; }},
        {"size and speed 0", [](UnitProperty& u) { u.size = u.maxSpeed = 0.0f; }},
        {"a C0 control", [](UnitProperty& u) { u.name = std::string("a\x01" "b\tc\nd\x1F"); }},
        {"DEL", [](UnitProperty& u) { u.name = std::string("\x7F"); }},
        {"a C1 control (NEL)", [](UnitProperty& u) { u.name = std::string("x\xC2\x85y"); }},
        {"every C1 control", [](UnitProperty& u) {
             std::string n;
             // UTF-8 writes U+0080 to U+009F as the byte C2 followed by 80 to 9F, so the loop
             // builds 32 characters in 64 bytes.
             for (int c = 0x80; c < 0xA0; ++c) n += {static_cast<char>(0xC2), static_cast<char>(c)};
             u.name = n;
         }},
        {"a NUL inside", [](UnitProperty& u) { u.name = std::string("a\0b", 3); }},
        {"bidi overrides and joiners", [](UnitProperty& u) { u.name = std::string("\u202Eabc\u200D\u2066"); }},
        {"a byte-order mark", [](UnitProperty& u) { u.name = std::string("\uFEFFname"); }},
        {"JSON and XML specials", [](UnitProperty& u) { u.name = std::string("\"}<x/>&amp;\\u0000"); }},
        {"emoji to the field's limit", [](UnitProperty& u) {
             std::string n;
             // Each of these characters takes four bytes in UTF-8, so 24 of them make 96 bytes;
             // kMaxNameBytes must not drop below that.
             for (int i = 0; i < 24; ++i) n += "\U0001F9A0";
             u.name = n;
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy on each pass, so that one case's change does not leak into the next.
        UnitProperty design = Unusual();
        c.set(design);
        const auto code = ShareCode::Encode(design);
        ASSERT_TRUE(code) << c.what << ": " << code.error;
        for (char ch : *code.value) EXPECT_TRUE(ch > 0x20 && ch < 0x7F) << c.what;
        const auto back = ShareCode::Decode(*code.value);
        ASSERT_TRUE(back) << c.what << ": " << back.error;
        EXPECT_EQ(*back.value, Expected(design)) << c.what;
        EXPECT_EQ(back.value->name, design.name) << c.what;
    }
}

// Codes shared before keep importing: the format has not changed.
TEST(ShareCodeRoundTrip, CodesSharedEarlierStillImport) {
    struct Case {
        const char* code;
        const char* name;
        float size;
    };
    // These codes are fixed text. A change to field order, number format or checksum made in both
    // Encode and Decode would still pass the other round trips, but it fails here.
    const Case cases[] = {
        {"PETRI1-B3RveGlyb2QAAgEAAQIAAs3MzD4AAIBAexSuPo_CNT_D9Wg_AABwQgAAqkIAACBBAABgQQAAgEAAAKBBAABAQAAAAEAAADBBAACAPwAAilwlvA",
         "toxirod", 0.4f},
        {"PETRI1-BXBoYWdlAgIDAAIFAgQAAIA-AACgQNejcD8K12M_uB6FPgAAtEIAALRCAAAgQQAAIEEAAABAAAAAAAAAgD-amZk_AAAgQQAAgD8BAbtTW8A",
         "phage", 0.25f},
    };
    for (const Case& c : cases) {
        const auto back = ShareCode::Decode(c.code);
        ASSERT_TRUE(back) << c.name << ": " << back.error;
        EXPECT_EQ(back.value->name, std::optional<std::string>(c.name));
        // This comparison tolerates a few units in the last place; the exact bytes are held by
        // encoding the design again on the next line.
        EXPECT_FLOAT_EQ(back.value->size, c.size);
        EXPECT_EQ(*ShareCode::Encode(*back.value).value, c.code);
    }
}

TEST(ShareCodeRoundTrip, BlanksAroundAPastedCodeAreDropped) {
    const std::string code = *ShareCode::Encode(Unusual()).value;
    // Blanks are dropped at the two ends only. One in the middle of a code is an error with a
    // position, as the damage table below expects.
    const auto back = ShareCode::Decode("  \t" + code + "\r\n");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, Expected(Unusual()));
}

TEST(ShareCodeEncode, RefusesADesignItsCodeCouldNotCarry) {
    struct Case {
        const char* what;
        void (*damage)(UnitProperty&);
        const char* message;
    };
    // Each value falls outside what a code takes: a name one byte too long, 256 where 255 still
    // passes, an attack of 5 where Unusual() has 10.
    const Case cases[] = {
        {"long name", [](UnitProperty& u) { u.name = std::string(ShareCode::kMaxNameBytes + 1, 'x'); }, "name"},
        {"size above 1", [](UnitProperty& u) { u.size = 1.5f; }, "size"},
        {"attack under 10", [](UnitProperty& u) { u.attackPoint = 5.0f; }, "attack"},
        {"model 256", [](UnitProperty& u) { u.modelIndex = 256; }, "model number"},
    };
    for (const Case& c : cases) {
        UnitProperty up = Unusual();
        c.damage(up);
        const auto code = ShareCode::Encode(up);
        EXPECT_FALSE(code) << c.what;
        // Looks for a fragment, so the wording around it may change as long as the message still
        // names the field.
        EXPECT_NE(code.error.find(c.message), std::string::npos) << c.what << ": " << code.error;
    }
}

// A code with one field set to `value` by way of the raw bytes, correctly signed, so
// only the field check can refuse it.
std::string WithField(void (*set)(UnitProperty&)) {
    UnitProperty up = ShareCode::Shared(Unusual());
    set(up);
    // Relies on Payload writing the value as it stands, without a range check; otherwise a NaN or
    // a type of 4 would not reach Decode.
    return ShareCode::Wrap(ShareCode::Payload(up));
}

TEST(ShareCodeDecode, RefusesEachKindOfDamageNamingIt) {
    const std::string good = *ShareCode::Encode(Unusual()).value;
    const std::string body = good.substr(ShareCode::kPrefix.size());
    std::string flipped = good;
    // Index 20 lies past the seven-character prefix, and A and B are both valid code characters,
    // so neither the prefix check nor the alphabet check can catch the change before the checksum
    // does.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string swapped = good;
    std::swap(swapped[30], swapped[31]);
    // Swapping two equal characters leaves a good code, which Decode would rightly accept, so then
    // the characters at 30 and 32 are exchanged instead.
    if (swapped == good) std::swap(swapped[30], swapped[32]);
    // The name's length byte claims one byte more than the code holds.
    std::string payload = ShareCode::Payload(ShareCode::Shared(Unusual()));
    // The first byte holds the name's length, here going from 16 to 17. Wrap then computes a
    // matching checksum, so the refusal has to come from reading the fields, which run out one
    // byte early.
    payload[0] = static_cast<char>(static_cast<unsigned char>(payload[0]) + 1);
    const std::string lyingLength = ShareCode::Wrap(payload);
    std::string badUtf8Payload = ShareCode::Payload(ShareCode::Shared(Unusual()));
    // Byte 1 is the first byte of the name, and FF does not occur anywhere in valid UTF-8.
    badUtf8Payload[1] = static_cast<char>(0xFF);
    // Both x < low and x > high are false for a NaN, so a range check written that way would let
    // it through.
    const std::string nanSpeed = WithField([](UnitProperty& u) {
        u.maxSpeed = std::numeric_limits<float>::quiet_NaN();
    });

    // The message fragments are long enough to tell similar fields apart: "energy source" belongs
    // to the nutrient kind, "energy is outside" to the initial amount.
    struct Case {
        const char* what;
        std::string code;
        const char* message;
    };
    // Positions in messages count from 1, so a space inserted at index 20 is reported at position
    // 21. The cuts depend on base64's groups of four: a body of 102 characters, say, is cut to 102
    // / 4 * 4 + 1 = 101 for the stray character, one past a full group, and to 102 / 8 * 4 = 48
    // for the half, whole groups that decode but hold too little.
    const std::vector<Case> cases = {
        {"empty", "   ", "empty"},
        {"no prefix", body, "does not start with PETRI1-"},
        {"lower-case prefix", "petri1-" + body, "does not start with PETRI1-"},
        {"other version", "PETRI2-" + body, "version 2"},
        {"a space inside", good.substr(0, 20) + " " + good.substr(20), "position 21"},
        {"padding", good + "==", "character no code holds ('=')"},
        {"non-ASCII", good.substr(0, 12) + "\xC3\xA9" + good.substr(12), "position 13"},
        // Base64 never ends with one character past a group of four.
        {"a stray character", std::string(ShareCode::kPrefix) + body.substr(0, body.size() / 4 * 4 + 1),
         "wrong length"},
        {"half the code", std::string(ShareCode::kPrefix) + body.substr(0, body.size() / 8 * 4), "too short"},
        {"prefix only", std::string(ShareCode::kPrefix), "too short"},
        {"extra characters", good + "AAAA", "too long"},
        {"one character changed", flipped, "checksum"},
        {"two characters swapped", swapped, "checksum"},
        {"last character changed", good.substr(0, good.size() - 1) + (good.back() == 'Q' ? "R" : "Q"),
         "checksum"},
        {"name length lies", lyingLength, "too short"},
        {"name not text", ShareCode::Wrap(badUtf8Payload), "name"},
        {"name with a surrogate half", WithField([](UnitProperty& u) { u.name = std::string("a\xED\xA0\x80"); }),
         "name"},
        {"type 4", WithField([](UnitProperty& u) { u.type = static_cast<UnitType>(4); }), "type"},
        {"steering 6", WithField([](UnitProperty& u) { u.moveType = static_cast<UnitMoveType>(6); }), "steering"},
        {"signal 7", WithField([](UnitProperty& u) { u.smellType = static_cast<UnitSignal>(7); }), "signal given off"},
        {"hunted 200", WithField([](UnitProperty& u) { u.huntType = static_cast<UnitSignal>(200); }), "signal hunted"},
        {"attack 6", WithField([](UnitProperty& u) { u.attackType = static_cast<Interaction>(6); }), "attack is not"},
        {"message 6", WithField([](UnitProperty& u) { u.messageType = static_cast<Messaging>(6); }), "message"},
        {"nutrient 5", WithField([](UnitProperty& u) { u.energyType = static_cast<Nutrient>(5); }), "energy source"},
        {"reproduction 5", WithField([](UnitProperty& u) { u.splitType = static_cast<Reproduction>(5); }), "reproduction"},
        {"size below 0", WithField([](UnitProperty& u) { u.size = -0.05f; }), "size"},
        {"speed above 10", WithField([](UnitProperty& u) { u.maxSpeed = 10.5f; }), "speed"},
        {"speed NaN", nanSpeed, "speed"},
        {"speed infinite", WithField([](UnitProperty& u) { u.maxSpeed = INFINITY; }), "speed"},
        {"colour above 1", WithField([](UnitProperty& u) { u.color.y = 1.01f; }), "colour green"},
        {"health above 100", WithField([](UnitProperty& u) { u.initialHealthPoint = 101.0f; }), "health"},
        {"energy negative", WithField([](UnitProperty& u) { u.initialEnergy = -1.0f; }), "energy is outside"},
        {"poison 60", WithField([](UnitProperty& u) { u.poisoningPoint = 60.0f; }), "poison strength"},
        {"duration 1", WithField([](UnitProperty& u) { u.poisoningTime = 1.0f; }), "poison duration"},
        {"immunity 100.5", WithField([](UnitProperty& u) { u.immunity = 100.5f; }), "immunity"},
        {"metabolism 0", WithField([](UnitProperty& u) { u.metabolism = 0.0f; }), "metabolism"},
        {"weakness 6", WithField([](UnitProperty& u) { u.weakness = 6.0f; }), "weakness"},
        {"maturity 30", WithField([](UnitProperty& u) { u.maturityAge = 30.0f; }), "maturity age"},
        {"mutation 101", WithField([](UnitProperty& u) { u.mutationRate = 101.0f; }), "mutation rate"},
    };
    for (const Case& c : cases) {
        const auto back = ShareCode::Decode(c.code);
        EXPECT_FALSE(back) << c.what;
        // A refusal must also leave no value behind, so a caller cannot pick up a half-read
        // design.
        EXPECT_FALSE(back.value.has_value()) << c.what;
        EXPECT_NE(back.error.find(c.message), std::string::npos)
            << c.what << ": got \"" << back.error << "\"";
    }
}

}  // namespace
}  // namespace petri::testing
