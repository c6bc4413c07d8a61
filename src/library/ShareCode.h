#pragma once
// A design as one line of printable ASCII, to pass to a friend in a chat message.
//
// The code is "PETRI1-" followed by the design's bytes in URL-safe base64 (no padding).
// The bytes hold, in order: the name (a length byte, 255 for an unset name, then UTF-8),
// the eight choices (one byte each), size, speed, colour, the ten traits (32-bit floats,
// little-endian, so every value comes back bit for bit), the two model numbers (one byte
// each), and a CRC-32 of everything before it. The id, the flags, the age, the current
// health and energy and the free model text are not carried: an imported design is a new
// design, with a fresh id, starting at its initial health and energy.
//
// Decoding is strict and creates nothing on failure: surrounding blanks are dropped (a
// pasted code often carries a line break), but anything else that is not exactly a code
// this version writes is refused with a message naming what is wrong.
#include <optional>
#include <string>
#include <string_view>

#include "domain/UnitProperty.h"

namespace petri {

class ShareCode {
public:
    /// The text every code of this version starts with.
    static constexpr std::string_view kPrefix = "PETRI1-";
    /// Longest name a code carries, in UTF-8 bytes.
    static constexpr std::size_t kMaxNameBytes = 254;

    /// The outcome of Encode or Decode: a value, or a message naming what is wrong.
    template <typename T>
    struct Result {
        std::optional<T> value;
        std::string error;
        explicit operator bool() const { return value.has_value(); }
    };

    /// The code of `design`. Fails (with a message) only for a design a code cannot hold
    /// or a decoder would refuse: a name over kMaxNameBytes, a value outside its bounds.
    static Result<std::string> Encode(const UnitProperty& design);

    /// The design a code holds, with no id, all flags false, age 0, and health and energy
    /// at their initial values; or the reason the code is refused.
    static Result<UnitProperty> Decode(std::string_view code);

    /// `design` reduced to what a code carries, the rest set as Decode sets it: what an
    /// import of the design's code gives back.
    static UnitProperty Shared(const UnitProperty& design);

    /// The raw bytes a code carries for `design`, before the checksum, without any check.
    static std::string Payload(const UnitProperty& design);
    /// Signs raw design bytes with their checksum and writes them as a code. With Payload,
    /// it lets tools and tests build codes of designs that Encode refuses.
    static std::string Wrap(std::string_view payload);
};

}  // namespace petri
