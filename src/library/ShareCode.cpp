// Share codes: a design's bytes, signed with a CRC-32 and written in URL-safe base64.

#include "library/ShareCode.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "domain/DataCenter.h"
#include "domain/Enumerations.h"

namespace petri {

namespace {

// Written in the length byte in place of a length, which is why names stop at 254 bytes. An empty
// name has length 0 and so stays distinct from an unset one.
constexpr std::uint8_t kUnsetName = 255;
constexpr std::size_t kChoiceBytes = 8;
constexpr std::size_t kFloatCount = 15;
constexpr std::size_t kModelBytes = 2;
// The fixed part comes to 1 + 8 + 15 * 4 + 2 + 4 = 75 bytes. A design with an unset name therefore
// takes 100 base64 characters after the prefix.
constexpr std::size_t kCrcBytes = 4;
// Everything but the name's own bytes.
constexpr std::size_t kFixedBytes = 1 + kChoiceBytes + kFloatCount * 4 + kModelBytes + kCrcBytes;

// A character's index is its 6-bit value; Sextet is the inverse and must change together with
// this.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// One float a code carries, its name in messages and its bounds.
struct FloatField {
    // Null for the three colour channels, which FloatAt reaches by index instead. The order of the
    // table is the order of the floats in a code, so moving an entry changes the format.
    float UnitProperty::*member;
    const char* name;
    float low;
    float high;
};

using DC = DataCenter;
// Size and speed reach down to 0: a new design may draw its speed from 0, and a typed size
// or speed is held only at 0, so the designer stores values below the random draws' range.
constexpr std::array<FloatField, kFloatCount> kFloats = {{
    {&UnitProperty::size, "size", 0.0f, DC::maxUnitSize},
    {&UnitProperty::maxSpeed, "speed", 0.0f, DC::maxSpeed},
    {nullptr, "colour red", 0.0f, 1.0f},
    {nullptr, "colour green", 0.0f, 1.0f},
    {nullptr, "colour blue", 0.0f, 1.0f},
    {&UnitProperty::initialHealthPoint, "health", DC::minHealthPoint, DC::maxHealthPoint},
    {&UnitProperty::initialEnergy, "energy", DC::minEnergy, DC::maxEnergy},
    {&UnitProperty::attackPoint, "attack", DC::minAttackPoint, DC::maxAttackPoint},
    {&UnitProperty::poisoningPoint, "poison strength", DC::minPoisoningPoint, DC::maxPoisoningPoint},
    {&UnitProperty::poisoningTime, "poison duration", DC::minPoisoningTime, DC::maxPoisoningTime},
    {&UnitProperty::immunity, "immunity", DC::minImmunity, DC::maxImmunity},
    {&UnitProperty::metabolism, "metabolism", DC::minMetabolism, DC::maxMetabolism},
    {&UnitProperty::weakness, "weakness", DC::minWeakness, DC::maxWeakness},
    {&UnitProperty::maturityAge, "maturity age", DC::minMaturityAge, DC::maxMaturityAge},
    {&UnitProperty::mutationRate, "mutation rate", 0.0f, 100.0f},
}};

// Entries 2 to 4 must return before the last line, because their member pointer is null. Inserting
// a float ahead of them means changing these indices too.
float& FloatAt(UnitProperty& up, std::size_t i) {
    if (i == 2) return up.color.x;
    if (i == 3) return up.color.y;
    if (i == 4) return up.color.z;
    return up.*kFloats[i].member;
}

// The cast lets both overloads share one mapping; the reference is only read, and the caller gets
// a copy.
float FloatAt(const UnitProperty& up, std::size_t i) {
    return FloatAt(const_cast<UnitProperty&>(up), i);
}

// Bitwise CRC-32 in its reflected form, lowest bit first. Subtracting the low bit from 0 gives a
// mask of all ones for 1 and zero for 0, so the polynomial is applied only when a 1 is shifted
// out.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first, whatever the machine's own order: 0x11223344 is written as 44 33 22 11.
void PutU32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFFu));
}

// The caller must make sure that four bytes exist from `at`. Each goes through unsigned char
// first, since a negative char would spread its sign over the higher bits.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + k])) << (8 * k);
    return v;
}

// `bits` counts the low bits of `acc` not yet written; older bits may run off the top because the
// mask ignores them. The single byte 0xFF gives '_' for its first six bits, and the two left over
// are padded with zeros to 48, 'w'.
std::string Base64(std::string_view bytes) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(acc >> bits) & 0x3Fu]);
        }
    }
    if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 0x3Fu]);
    return out;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// The bytes of base64 text, or the reason it is not the text this codec writes.
// `tidy` tells whether the unused bits of the last character are zero, as this codec
// writes them; a code whose length is right but whose last character is not is damaged.
ShareCode::Result<std::string> FromBase64(std::string_view text, std::size_t offset, bool& tidy) {
    ShareCode::Result<std::string> r;
    // Whole bytes leave 0, 2 or 3 characters after the groups of four. A single one would hold 6
    // bits, less than a byte.
    if (text.size() % 4 == 1) {
        r.error = "the code has a wrong length: a character is missing or one too many";
        return r;
    }
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = Sextet(text[i]);
        if (v < 0) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Visible ASCII is quoted as it is; blanks, control characters and bytes of longer
            // UTF-8 characters are given by number to keep the message readable. Positions count
            // from 1 and include the prefix, so the first character after "PETRI1-" is at 8.
            r.error = (c >= 0x21 && c <= 0x7E)
                          ? fmt::format("the code has a character no code holds ('{}') at position {}",
                                        text[i], offset + i + 1)
                          : fmt::format("the code has a character no code holds (byte {}) at position {}",
                                        static_cast<int>(c), offset + i + 1);
            return r;
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFFu));
        }
    }
    // Zero, two or four bits are left over here. "_w" and "_x" both decode to 0xFF, but 'x' (49)
    // leaves a 1 in the last four bits and is not tidy.
    tidy = (acc & ((1u << bits) - 1u)) == 0;
    r.value = std::move(out);
    return r;
}

// Any text the name field takes is valid: control characters included (the code's
// base64 carries every byte as a printable character, and gives each back as it was).
// Only byte sequences that are not UTF-8 at all are refused, as no unit file could hold them.
bool ValidUtf8Name(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives `n`, the number of continuation bytes to follow, and the top bits of
        // the code point.
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1Fu; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0Fu; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07u; }
        else return false;
        // The last continuation byte sits at i + n, so a sequence cut off by the end of the name
        // is refused before it is read.
        if (i + n >= s.size()) return false;
        // Each continuation byte adds six bits. C0 AF comes to 0x2F, which one byte could hold,
        // and is refused below as overlong.
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

template <class E>
bool ChoiceOk(E value) {
    return IsDefined(value);
}

// The first field of `up` a code may not hold, as a message; empty when all are fine.
std::string CheckFields(const UnitProperty& up) {
    if (up.name) {
        if (up.name->size() > ShareCode::kMaxNameBytes)
            return fmt::format("the name is {} bytes long; a code holds at most {}", up.name->size(),
                               ShareCode::kMaxNameBytes);
        if (!ValidUtf8Name(*up.name)) return "the name is not readable text";
    }
    if (!ChoiceOk(up.type)) return "the type is not a unit type";
    if (!ChoiceOk(up.moveType)) return "the steering is not a steering choice";
    if (!ChoiceOk(up.smellType)) return "the signal given off is not a signal";
    if (!ChoiceOk(up.huntType)) return "the signal hunted is not a signal";
    if (!ChoiceOk(up.attackType)) return "the attack is not an attack choice";
    if (!ChoiceOk(up.messageType)) return "the message is not a message choice";
    if (!ChoiceOk(up.energyType)) return "the energy source is not a nutrient choice";
    if (!ChoiceOk(up.splitType)) return "the reproduction is not a reproduction choice";
    for (std::size_t i = 0; i < kFloatCount; ++i) {
        const float v = FloatAt(up, i);
        const FloatField& f = kFloats[i];
        // The finite test is what catches NaN, for which both comparisons are false. The bounds
        // themselves are allowed.
        if (!std::isfinite(v) || v < f.low || v > f.high)
            return fmt::format("the {} is outside its bounds ({} to {})", f.name, f.low, f.high);
    }
    // Each model number travels as one byte, and Payload keeps only the low eight bits: 256 would
    // come back as 0.
    if (up.modelIndex < 0 || up.modelIndex > 255) return "the model number is outside 0 to 255";
    if (up.unitIndex < 0 || up.unitIndex > 255) return "the body model number is outside 0 to 255";
    return {};
}

}  // namespace

// Starts from a default record and copies only the carried fields, so everything else keeps its
// default. A newly carried field has to be added here, in Payload, in Decode and in CheckFields
// alike.
UnitProperty ShareCode::Shared(const UnitProperty& design) {
    UnitProperty up;
    up.name = design.name;
    up.type = design.type;
    up.moveType = design.moveType;
    up.smellType = design.smellType;
    up.huntType = design.huntType;
    up.attackType = design.attackType;
    up.messageType = design.messageType;
    up.energyType = design.energyType;
    up.splitType = design.splitType;
    for (std::size_t i = 0; i < kFloatCount; ++i) FloatAt(up, i) = FloatAt(design, i);
    up.modelIndex = design.modelIndex;
    up.unitIndex = design.unitIndex;
    // Taken from the copy, so these must follow the float loop that fills the initial values.
    up.healthPoint = up.initialHealthPoint;
    up.energy = up.initialEnergy;
    return up;
}

std::string ShareCode::Payload(const UnitProperty& up) {
    std::string out;
    if (up.name) {
        // An overlong name is cut at 254 bytes, so the length byte matches what follows and cannot
        // turn into the unset mark. Encode refuses such names before they get here.
        const std::size_t n = std::min<std::size_t>(up.name->size(), kMaxNameBytes);
        out.push_back(static_cast<char>(n));
        out.append(*up.name, 0, n);
    } else {
        out.push_back(static_cast<char>(kUnsetName));
    }
    // Decode reads the choices back by position, so both lists must keep the same order.
    for (std::int32_t choice :
         {EnumNumber(up.type), EnumNumber(up.moveType), EnumNumber(up.smellType),
          EnumNumber(up.huntType), EnumNumber(up.attackType), EnumNumber(up.messageType),
          EnumNumber(up.energyType), EnumNumber(up.splitType)})
        out.push_back(static_cast<char>(choice & 0xFF));
    // The bit pattern is stored rather than a rounded number: 1.0f is 0x3F800000 and goes out as
    // 00 00 80 3F.
    for (std::size_t i = 0; i < kFloatCount; ++i) PutU32(out, std::bit_cast<std::uint32_t>(FloatAt(up, i)));
    out.push_back(static_cast<char>(up.modelIndex & 0xFF));
    out.push_back(static_cast<char>(up.unitIndex & 0xFF));
    return out;
}

std::string ShareCode::Wrap(std::string_view payload) {
    std::string signedBytes(payload);
    PutU32(signedBytes, Crc32(payload));
    return std::string(kPrefix) + Base64(signedBytes);
}

ShareCode::Result<std::string> ShareCode::Encode(const UnitProperty& design) {
    Result<std::string> r;
    // The checks run on the reduced copy, so a field that a code does not carry cannot make a
    // design fail.
    const UnitProperty shared = Shared(design);
    r.error = CheckFields(shared);
    if (!r.error.empty()) return r;
    r.value = Wrap(Payload(shared));
    return r;
}

// Checks go from the outside in: prefix, characters, length, checksum, then field values. Each
// step relies on the ones before it, and the first failure gives the message.
ShareCode::Result<UnitProperty> ShareCode::Decode(std::string_view code) {
    Result<UnitProperty> r;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && blank(code.back())) code.remove_suffix(1);
    if (code.empty()) {
        r.error = "the code is empty";
        return r;
    }
    if (code.substr(0, kPrefix.size()) != kPrefix) {
        // "PETRI" and digits: a code of another version.
        const std::size_t dash = code.find('-');
        // For "PETRI2-" the dash is at 6 and the digit between is reported as the version. The
        // limit of 10 admits at most five digits; anything else gets the general prefix message.
        if (code.size() > 5 && code.substr(0, 5) == "PETRI" && dash != std::string_view::npos &&
            dash > 5 && dash <= 10 &&
            code.substr(5, dash - 5).find_first_not_of("0123456789") == std::string_view::npos) {
            r.error = fmt::format("the code is of version {}; this game reads version 1",
                                  code.substr(5, dash - 5));
        } else {
            r.error = fmt::format("the code does not start with {}", kPrefix);
        }
        return r;
    }
    const std::string_view body = code.substr(kPrefix.size());
    bool tidy = true;
    Result<std::string> bytes = FromBase64(body, kPrefix.size(), tidy);
    if (!bytes) {
        r.error = bytes.error;
        return r;
    }
    const std::string& b = *bytes.value;
    // Must come before the length byte is read, as the decoded text may be empty.
    if (b.size() < kFixedBytes) {
        r.error = "the code is too short: part of it is missing";
        return r;
    }
    // The unsigned cast matters where char is signed: 255 would otherwise read as -1 and miss the
    // unset mark.
    const std::uint8_t nameByte = static_cast<std::uint8_t>(b[0]);
    const std::size_t nameBytes = nameByte == kUnsetName ? 0 : nameByte;
    // The size must match exactly: a 3-byte name needs 78 bytes. After this, the reads below stay
    // inside `b` without further checks.
    if (b.size() != kFixedBytes + nameBytes) {
        r.error = b.size() < kFixedBytes + nameBytes ? "the code is too short: part of it is missing"
                                                     : "the code is too long: it has extra characters";
        return r;
    }
    const std::string_view payload(b.data(), b.size() - kCrcBytes);
    // The checksum covers only decoded bytes and cannot see a changed last character that decodes
    // to the same ones, so `tidy` is tested with it.
    if (!tidy || GetU32(b, payload.size()) != Crc32(payload)) {
        r.error = "the checksum does not match: the code is damaged or mistyped";
        return r;
    }
    UnitProperty up;
    // Skips the length byte; from here `at` moves through the payload in the order Payload wrote
    // it.
    std::size_t at = 1;
    if (nameByte != kUnsetName) up.name = std::string(b, at, nameBytes);
    at += nameBytes;
    // Each call consumes one byte, so the order of the assignments below is part of the format.
    auto choice = [&]() { return static_cast<std::int32_t>(static_cast<std::uint8_t>(b[at++])); };
    up.type = static_cast<UnitType>(choice());
    up.moveType = static_cast<UnitMoveType>(choice());
    up.smellType = static_cast<UnitSignal>(choice());
    up.huntType = static_cast<UnitSignal>(choice());
    up.attackType = static_cast<Interaction>(choice());
    up.messageType = static_cast<Messaging>(choice());
    up.energyType = static_cast<Nutrient>(choice());
    up.splitType = static_cast<Reproduction>(choice());
    for (std::size_t i = 0; i < kFloatCount; ++i, at += 4)
        FloatAt(up, i) = std::bit_cast<float>(GetU32(b, at));
    up.modelIndex = static_cast<std::uint8_t>(b[at++]);
    up.unitIndex = static_cast<std::uint8_t>(b[at++]);
    up.healthPoint = up.initialHealthPoint;
    up.energy = up.initialEnergy;
    // A matching checksum shows only that the bytes arrived unchanged. Wrap signs any payload, so
    // choices cast from unknown numbers and floats out of bounds are caught here.
    r.error = CheckFields(up);
    if (!r.error.empty()) return r;
    // The value is set only at this point, so a refused code never hands back a half-filled
    // design.
    r.value = std::move(up);
    return r;
}

}  // namespace petri
