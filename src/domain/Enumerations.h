#pragma once
// The vocabulary of a unit design: kinds, steering, signals, attacks, messages, nutrients,
// reproduction modes, interface languages and screen classes.
//
// Unit files store the numbers, so every enumerator keeps the number written beside it.
// Each enumeration has exactly one table (EnumInfo<E>) that gives the enumerator's name as
// text and its language key; everything that needs a name or a key reads that table, so a
// name is never spelled twice.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace petri {

/// The kind of organism.
enum class UnitType : std::int32_t { Bacteria = 0, Fungus = 1, Virus = 2, Cell = 3 };

/// How a unit steers.
enum class UnitMoveType : std::int32_t {
    Light = 0,
    Chemistry = 1,
    Biology = 2,
    Dark = 3,
    Heat = 4,
    None = 5,
};

/// The seven smell signals: one given off, one hunted.
enum class UnitSignal : std::int32_t {
    Alpha = 0,
    Beta = 1,
    Gamma = 2,
    Delta = 3,
    Epsilon = 4,
    Zeta = 5,
    Eta = 6,
};

/// What a unit does to the unit it attacks.
enum class Interaction : std::int32_t {
    Destruction = 0,
    Toxin = 1,
    DNADamage = 2,
    Opsonin = 3,
    Phagocytosis = 4,
    None = 5,
};

/// The message a unit passes to units of its own design on contact.
enum class Messaging : std::int32_t {
    Acceleration = 0,
    Alternation = 1,
    Deterrent = 2,
    Pyroptosis = 3,
    Stimulation = 4,
    None = 5,
};

/// The condition under which metabolism gains energy.
enum class Nutrient : std::int32_t {
    Aerobic = 0,
    Anaerobic = 1,
    Facultative = 2,
    Thermophiles = 3,
    Phototroph = 4,
};

/// How a design multiplies.
enum class Reproduction : std::int32_t {
    BinaryFission = 0,
    Recombination = 1,
    Stanieria = 2,
    Meiosis = 3,
    ViralReplication = 4,
};

/// The interface language. The enumerator names double as the stored preference value
/// and the language file's name.
enum class LanguageType : std::int32_t {
    ChineseSimplified = 0,
    ChineseTraditional = 1,
    Korean = 2,
    Japanese = 3,
    English = 4,
};

/// Screen-shape class, chosen from the aspect ratio.
enum class DeviceType : std::int32_t { iphone = 0, iphonex = 1, ipad = 2 };

/// Name and language-key table of one enumeration. Entry i describes the enumerator whose
/// number is i (all enumerations are numbered 0..count-1 without gaps). An empty key means
/// the value has no language key.
template <class E>
struct EnumInfo;

template <>
struct EnumInfo<UnitType> {
    static constexpr std::array<std::string_view, 4> names = {"Bacteria", "Fungus", "Virus",
                                                              "Cell"};
    static constexpr std::array<std::string_view, 4> keys = {
        "unit_type_bacteria", "unit_type_fungus", "unit_type_virus", "unit_type_cell"};
};

template <>
struct EnumInfo<UnitMoveType> {
    static constexpr std::array<std::string_view, 6> names = {"Light", "Chemistry", "Biology",
                                                              "Dark",  "Heat",      "None"};
    static constexpr std::array<std::string_view, 6> keys = {
        "unit_movement_light", "unit_movement_chemistry", "unit_movement_biology",
        "unit_movement_dark",  "unit_movement_heat",      "unit_movement_none"};
};

template <>
struct EnumInfo<UnitSignal> {
    static constexpr std::array<std::string_view, 7> names = {"Alpha",   "Beta", "Gamma", "Delta",
                                                              "Epsilon", "Zeta", "Eta"};
    // Signals are shown by their lower-case name, never through the language table.
    static constexpr std::array<std::string_view, 7> keys = {"", "", "", "", "", "", ""};
};

template <>
struct EnumInfo<Interaction> {
    static constexpr std::array<std::string_view, 6> names = {
        "Destruction", "Toxin", "DNADamage", "Opsonin", "Phagocytosis", "None"};
    static constexpr std::array<std::string_view, 6> keys = {
        "unit_interaction_destruction",  "unit_interaction_toxin",
        "unit_interaction_dnadamage",    "unit_interaction_opsonin",
        "unit_interaction_phagocytosis", "unit_interaction_none"};
};

template <>
struct EnumInfo<Messaging> {
    static constexpr std::array<std::string_view, 6> names = {
        "Acceleration", "Alternation", "Deterrent", "Pyroptosis", "Stimulation", "None"};
    static constexpr std::array<std::string_view, 6> keys = {
        "unit_messaging_acceleration", "unit_messaging_alternation", "unit_messaging_deterrent",
        "unit_messaging_pyroptosis",   "unit_messaging_stimulation", "unit_messaging_none"};
};

template <>
struct EnumInfo<Nutrient> {
    static constexpr std::array<std::string_view, 5> names = {"Aerobic", "Anaerobic", "Facultative",
                                                              "Thermophiles", "Phototroph"};
    static constexpr std::array<std::string_view, 5> keys = {
        "unit_nutrient_aerobic", "unit_nutrient_anaerobic", "unit_nutrient_facultative",
        "unit_nutrient_thermophiles", "unit_nutrient_phototroph"};
};

template <>
struct EnumInfo<Reproduction> {
    static constexpr std::array<std::string_view, 5> names = {
        "BinaryFission", "Recombination", "Stanieria", "Meiosis", "ViralReplication"};
    // The capital F of binaryFission is part of the key.
    static constexpr std::array<std::string_view, 5> keys = {
        "unit_reproduction_binaryFission", "unit_reproduction_recombination",
        "unit_reproduction_stanieria", "unit_reproduction_meiosis",
        "unit_reproduction_viralreplication"};
};

template <>
struct EnumInfo<LanguageType> {
    static constexpr std::array<std::string_view, 5> names = {
        "ChineseSimplified", "ChineseTraditional", "Korean", "Japanese", "English"};
    static constexpr std::array<std::string_view, 5> keys = {"", "", "", "", ""};
};

template <>
struct EnumInfo<DeviceType> {
    static constexpr std::array<std::string_view, 3> names = {"iphone", "iphonex", "ipad"};
    static constexpr std::array<std::string_view, 3> keys = {"", "", ""};
};

/// Number of enumerators of E.
template <class E>
constexpr int EnumCount() {
    return static_cast<int>(EnumInfo<E>::names.size());
}

/// The enumerator's number as stored in unit files.
template <class E>
constexpr std::int32_t EnumNumber(E value) {
    return static_cast<std::int32_t>(value);
}

/// True when the value is one of E's enumerators. A value cast from an arbitrary number
/// may be none of them; code that indexes a table by such a value checks this first.
template <class E>
constexpr bool IsDefined(E value) {
    auto n = static_cast<std::int32_t>(value);
    return n >= 0 && n < EnumCount<E>();
}

/// The enumerator's name ("BinaryFission"); an undefined value gives its number as text,
/// so a bad value still shows as something readable.
template <class E>
std::string EnumName(E value) {
    if (!IsDefined(value)) return std::to_string(static_cast<std::int32_t>(value));
    return std::string(EnumInfo<E>::names[static_cast<std::size_t>(value)]);
}

/// The enumerator's name in lower case ("alpha"); ASCII only, as all names are.
template <class E>
std::string EnumNameLower(E value) {
    std::string s = EnumName(value);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

/// The value's language key, or the empty string when it has none.
template <class E>
std::string_view EnumLanguageKey(E value) {
    if (!IsDefined(value)) return {};
    return EnumInfo<E>::keys[static_cast<std::size_t>(value)];
}

/// The enumerator whose name is exactly `name` (case-sensitive), if any.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
        if (EnumInfo<E>::names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace petri
