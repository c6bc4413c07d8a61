/*
 * Saves designs as JSON files, one per design, and passes entries of an XML index on to
 * XmlService. One table, kUnitFields, drives the writing, the reading and the range correction, so
 * the three cannot disagree about keys. Saving checks the path, serializes and writes the bytes
 * after a byte-order mark; loading checks the path, parses, then compares the id with the file
 * name and brings numbers into range. Files and index are handled separately: creating or deleting
 * a file leaves the index alone, so callers have to update both.
 */
#include "library/UnitDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/DataCenter.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/TextFile.h"
#include "library/XmlService.h"

namespace petri {

namespace {

// Floats are parsed straight into 32-bit values (strtof), so the shortest text written by
// AppendFloat reads back to exactly the value that was saved.
using UnitJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// Outside text in a log line, escaped; paths may be long, names and ids are cut shorter.
std::string Printable(std::string_view text, std::size_t maxBytes = 1024) {
    return engine::LogText::Printable(text, maxBytes);
}
// Ids and names come from files and may be of any length, so log lines use this tighter limit.
std::string Short(std::string_view text) {
    return engine::LogText::Printable(text, engine::LogText::DefaultMaxBytes);
}

// An unset value becomes null and an empty string becomes "", and ReadValue keeps the two apart.
void AppendString(std::string& out, const std::optional<std::string>& value) {
    if (!value) {
        out += "null";
        return;
    }
    // nlohmann escapes exactly the quotation mark, the backslash and control characters
    // and writes everything else as UTF-8; invalid UTF-8 becomes U+FFFD instead of
    // failing the save.
    out += nlohmann::json(*value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendFloat(std::string& out, float value, std::string_view key) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; writing one would make the whole file unreadable.
        engine::Log::Debug("unit data: non-finite " + std::string(key) + " written as 0.0");
        out += "0.0";
        return;
    }
    // Without a precision argument to_chars writes the shortest text that reads back to the same
    // float, which fits easily in 64 bytes.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Keeps a whole number recognisable as a float: 100 is written "100.0", while "1e+20" already
    // has an exponent and stays as it is.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// The text starts as "{", so a length above 1 means a member is already there and a comma is due.
// The key is not escaped and must be plain text.
void AppendKey(std::string& out, std::string_view key) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// Every refusal of a member's value ends here as std::invalid_argument. Being noreturn, it lets
// ToInt32 finish on a call to it without a return value.
[[noreturn]] void Bad(std::string_view key, std::string_view what) {
    throw std::invalid_argument("unit data: \"" + std::string(key) + "\" " + std::string(what));
}

std::int32_t ToInt32(const UnitJson& v, std::string_view key) {
    // The unsigned case comes first because is_number_integer is also true for unsigned values,
    // and the parser stores numbers without a minus sign as unsigned.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Bad(key, "is out of range");
        }
        return static_cast<std::int32_t>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        // Checked at 64 bits before narrowing; a cast first would quietly turn a large number into
        // another one.
        if (i < std::numeric_limits<std::int32_t>::min() ||
            i > std::numeric_limits<std::int32_t>::max()) {
            Bad(key, "is out of range");
        }
        return static_cast<std::int32_t>(i);
    }
    if (v.is_number_float()) {
        // Accept a whole number written with a fraction ("2.0").
        float f = v.get<float>();
        // The upper limit is exclusive because a 32-bit float cannot hold 2147483647; the nearest
        // value is 2147483648, which would overflow the cast. So "2.0" gives 2, while 2.5 is
        // refused.
        if (!std::isfinite(f) || f != std::trunc(f) || f < -2147483648.0f || f >= 2147483648.0f) {
            Bad(key, "must be a whole number in range");
        }
        return static_cast<std::int32_t>(f);
    }
    Bad(key, "must be an integer");
}

// Whole numbers are accepted too, so a file holding 5 in place of 5.0 still loads.
float ToFloat(const UnitJson& v, std::string_view key) {
    if (!v.is_number()) Bad(key, "must be a number");
    float f = v.get<float>();
    if (!std::isfinite(f)) Bad(key, "is out of range");
    return f;
}

// --- One value of each kind, written and read ------------------------------------------

void WriteValue(std::string& out, const std::optional<std::string>& value, std::string_view) {
    AppendString(out, value);
}
void WriteValue(std::string& out, float value, std::string_view key) { AppendFloat(out, value, key); }
void WriteValue(std::string& out, std::int32_t value, std::string_view) {
    out += std::to_string(value);
}
void WriteValue(std::string& out, bool value, std::string_view) { out += value ? "true" : "false"; }
// The parts are named "color.x" and so on only for the log line about a non-finite value; the keys
// in the file are plain x, y and z.
void WriteValue(std::string& out, const engine::Vec3& value, std::string_view) {
    out += "{\"x\":";
    AppendFloat(out, value.x, "color.x");
    out += ",\"y\":";
    AppendFloat(out, value.y, "color.y");
    out += ",\"z\":";
    AppendFloat(out, value.z, "color.z");
    out += '}';
}
// Enums are stored by number, so renumbering a value changes what existing files mean. The
// constraint limits this template to enums.
template <class E>
    requires std::is_enum_v<E>
void WriteValue(std::string& out, E value, std::string_view) {
    out += std::to_string(EnumNumber(value));
}

// Overloads by field type mirror WriteValue; Field picks the matching one at compile time. A type
// needs both a writer and a reader before it can enter the table.
void ReadValue(const UnitJson& v, std::optional<std::string>& field, std::string_view key) {
    if (v.is_null()) {
        field.reset();
    } else if (v.is_string()) {
        field = v.get<std::string>();
    } else {
        Bad(key, "must be a string or null");
    }
}
void ReadValue(const UnitJson& v, float& field, std::string_view key) { field = ToFloat(v, key); }
void ReadValue(const UnitJson& v, std::int32_t& field, std::string_view key) {
    field = ToInt32(v, key);
}
void ReadValue(const UnitJson& v, bool& field, std::string_view key) {
    if (!v.is_boolean()) Bad(key, "must be true or false");
    field = v.get<bool>();
}
// All three parts are required, and extra keys are ignored. They are gathered in a local first, so
// the field keeps its old value if one part is missing or wrong.
void ReadValue(const UnitJson& v, engine::Vec3& field, std::string_view key) {
    if (!v.is_object()) Bad(key, "must be an object");
    const char* parts[] = {"x", "y", "z"};
    engine::Vec3 c(0.0f);
    for (int i = 0; i < 3; ++i) {
        auto p = v.find(parts[i]);
        if (p == v.end()) Bad(key, std::string("lacks \"") + parts[i] + "\"");
        c[i] = ToFloat(*p, std::string(key) + "." + parts[i]);
    }
    field = c;
}
template <class E>
    requires std::is_enum_v<E>
void ReadValue(const UnitJson& v, E& field, std::string_view key) {
    // Every reader indexes tables by these values, so a number that names no value is
    // stopped here rather than deep inside a scene.
    auto value = static_cast<E>(ToInt32(v, key));
    // The test runs before the assignment, so the field never holds an undefined value, not even
    // when the exception is caught further up.
    if (!IsDefined(value)) Bad(key, "holds a number that names no value");
    field = value;
}

// --- The unit file's members ------------------------------------------------------------

constexpr float NoBound = std::numeric_limits<float>::infinity();

// One member of the unit file: its key, how its field is written and read, and for numbers
// the upper bound a loaded value is brought under.
struct UnitField {
    std::string_view key;
    // Plain function pointers, so the whole table can be constexpr and needs no setup at run time.
    void (*write)(std::string& out, const UnitProperty& up, std::string_view key);
    void (*read)(const UnitJson& value, UnitProperty& up, std::string_view key);
    // Stays null for members that are not a float. AcceptLoadedDesign skips those, which means the
    // colour's parts are not range-checked there.
    float UnitProperty::*number = nullptr;
    float upperBound = NoBound;
};

// The member is a template argument, not a captured value; only lambdas without captures turn into
// the function pointers UnitField holds.
template <auto Member>
constexpr UnitField Field(std::string_view key, float upperBound = NoBound) {
    UnitField f{key,
                [](std::string& out, const UnitProperty& up, std::string_view k) {
                    WriteValue(out, up.*Member, k);
                },
                [](const UnitJson& value, UnitProperty& up, std::string_view k) {
                    ReadValue(value, up.*Member, k);
                }};
    using T = std::remove_cvref_t<decltype(std::declval<UnitProperty&>().*Member)>;
    // Only a float member gets a number pointer and a bound. A bound given for another type would
    // have no effect.
    if constexpr (std::is_same_v<T, float>) {
        f.number = Member;
        f.upperBound = upperBound;
    }
    return f;
}

// The 37 members in the record's declaration order, which is the order in the file.
// Writing and reading both walk this one list.
constexpr UnitField kUnitFields[] = {
    Field<&UnitProperty::id>("id"),
    Field<&UnitProperty::name>("name"),
    Field<&UnitProperty::type>("type"),
    Field<&UnitProperty::moveType>("moveType"),
    Field<&UnitProperty::smellType>("smellType"),
    Field<&UnitProperty::huntType>("huntType"),
    Field<&UnitProperty::attackType>("attackType"),
    Field<&UnitProperty::messageType>("messageType"),
    Field<&UnitProperty::energyType>("energyType"),
    Field<&UnitProperty::splitType>("splitType"),
    Field<&UnitProperty::modelType>("modelType"),
    Field<&UnitProperty::color>("color"),
    Field<&UnitProperty::size>("size", DataCenter::maxUnitSize),
    Field<&UnitProperty::initialHealthPoint>("initialHealthPoint", DataCenter::maxHealthPoint),
    Field<&UnitProperty::initialEnergy>("initialEnergy", DataCenter::maxEnergy),
    Field<&UnitProperty::healthPoint>("healthPoint", DataCenter::maxHealthPoint),
    Field<&UnitProperty::energy>("energy", DataCenter::maxEnergy),
    Field<&UnitProperty::attackPoint>("attackPoint", DataCenter::maxAttackPoint),
    Field<&UnitProperty::poisoningPoint>("poisoningPoint", DataCenter::maxPoisoningPoint),
    Field<&UnitProperty::poisoningTime>("poisoningTime", DataCenter::maxPoisoningTime),
    Field<&UnitProperty::immunity>("immunity", DataCenter::maxImmunity),
    Field<&UnitProperty::metabolism>("metabolism", DataCenter::maxMetabolism),
    Field<&UnitProperty::weakness>("weakness", DataCenter::maxWeakness),
    Field<&UnitProperty::maturityAge>("maturityAge", DataCenter::maxMaturityAge),
    Field<&UnitProperty::mutationRate>("mutationRate"),
    Field<&UnitProperty::age>("age"),
    Field<&UnitProperty::maxSpeed>("maxSpeed", DataCenter::maxSpeed),
    Field<&UnitProperty::modelIndex>("modelIndex"),
    Field<&UnitProperty::unitIndex>("unitIndex"),
    Field<&UnitProperty::infected>("infected"),
    Field<&UnitProperty::speak>("speak"),
    Field<&UnitProperty::sex>("sex"),
    Field<&UnitProperty::endLife>("endLife"),
    Field<&UnitProperty::dead>("dead"),
    Field<&UnitProperty::maturity>("maturity"),
    Field<&UnitProperty::isHost>("isHost"),
    Field<&UnitProperty::initialized>("initialized"),
};
// Counts the entries of the table, not the fields of UnitProperty. A new field needs an entry
// above and a new number here, or it is neither saved nor loaded.
static_assert(std::size(kUnitFields) == 37, "one entry per UnitProperty field");

// The shortest text of a float, for log lines.
std::string ShortNumber(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "unit_<id>.json" at the end of path gives <id>; the path was checked before.
std::string_view IdOfUnitFilePath(std::string_view path) {
    if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    // Drops five characters for "unit_" and five for ".json": "unit_42.json" has 12, which leaves
    // the 2 of "42". On a shorter name the subtraction would wrap around, so RequireUnitFilePath
    // has to run first.
    return path.substr(5, path.size() - 5 - 5);
}

// The file operations only ever touch "<folder>/unit_<digits>.json"; a path built from
// an unchecked id is stopped here even if its caller forgot to check.
void RequireUnitFilePath(const std::string& path) {
    std::string_view name(path);
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (name.ends_with(".json") &&
        UnitDataManager::IsUnitFileName(name.substr(0, name.size() - 5))) {
        return;
    }
    std::string message = "unit file: refused path \"" + Printable(path) +
                          "\" (expected <folder>/unit_<digits>.json)";
    engine::Log::Debug(message);
    throw std::invalid_argument(message);
}

}  // namespace

// The path should be built from the id in UP, since LoadUnitData later refuses a file whose name
// and id differ. The path is checked before anything is written.
void UnitDataManager::CreateUnitData(const std::string& dataPath, const UnitProperty& UP) {
    RequireUnitFilePath(dataPath);
    std::string bytes(engine::TextFile::Utf8Bom);
    bytes += SerializeUnitData(UP);
    engine::TextFile::WriteAllBytesAtomic(dataPath, bytes);
}

// Throws when the path, the text or the id is refused, so a returned design has passed all three
// checks. Its numbers may differ from those in the file, because AcceptLoadedDesign brings them
// into range.
UnitProperty UnitDataManager::LoadUnitData(const std::string& path) {
    RequireUnitFilePath(path);
    UnitProperty up = DeserializeUnitData(engine::TextFile::ReadAllText(path));
    // The id from the file name is compared with the stored one, so a copy renamed to unit_7.json
    // that still holds id "8" is refused.
    if (!AcceptLoadedDesign(up, path, IdOfUnitFilePath(path))) {
        throw std::invalid_argument("unit file: '" + Printable(path) +
                                    "' does not hold a design of its own id");
    }
    return up;
}

// The design's index entry is not touched; RemoveUniteNode is the call for that.
void UnitDataManager::DeleteUnitData(const std::string& path) {
    RequireUnitFilePath(path);
    engine::TextFile::Delete(path);
}

// Gives one line of JSON without blanks, members in table order, which keeps two saves of the same
// design identical.
std::string UnitDataManager::SerializeUnitData(const UnitProperty& up) {
    std::string out = "{";
    for (const UnitField& field : kUnitFields) {
        AppendKey(out, field.key);
        field.write(out, up, field.key);
    }
    out += '}';
    return out;
}

UnitProperty UnitDataManager::DeserializeUnitData(std::string_view str) {
    // Nesting is checked before parsing: the record needs two levels, and a deeply nested
    // document would be built, copied and freed recursively.
    if (!engine::JsonText::WithinDepth(str)) {
        throw std::invalid_argument("unit data: nested deeper than " +
                                    std::to_string(engine::JsonText::MaxDepth) + " levels");
    }
    // The parser skips a leading UTF-8 byte-order mark itself.
    UnitJson j = UnitJson::parse(str.begin(), str.end());
    if (!j.is_object()) throw std::invalid_argument("unit data: not a JSON object");
    UnitProperty up;
    for (const UnitField& field : kUnitFields) {
        // A missing key leaves the default of UnitProperty in place, and a key the table does not
        // know is ignored. Files with fewer or more members therefore still load.
        auto it = j.find(field.key);
        if (it != j.end()) field.read(*it, up, field.key);
    }
    return up;
}

// Returns false, with a log line, only for a bad id; numbers out of range are corrected in `up`
// and do not refuse the design. Without a fileId the comparison with a file name is left out.
bool UnitDataManager::AcceptLoadedDesign(UnitProperty& up, std::string_view origin,
                                         std::optional<std::string_view> fileId) {
    // Comes first because the code below dereferences the id, both to compare it and to name the
    // design in the log.
    if (!up.id || !IsUnitId(*up.id)) {
        engine::Log::Debug("design refused: " + Printable(origin) + " has id " +
                           (up.id ? "\"" + Short(*up.id) + "\"" : std::string("null")) +
                           " (an id must be decimal digits)");
        return false;
    }
    // Compared as text, so "07" and "7" are different ids.
    if (fileId && *up.id != *fileId) {
        engine::Log::Debug("design refused: " + Printable(origin) + " holds id " + Short(*up.id) +
                           ", not the " + Short(*fileId) + " its name says");
        return false;
    }
    for (const UnitField& field : kUnitFields) {
        if (!field.number) continue;
        float& value = up.*field.number;
        // The lower limit is 0 for all float fields, not the minimum a designer may choose. NaN
        // fails the comparisons and goes on to be corrected.
        if (std::isfinite(value) && value >= 0.0f && value <= field.upperBound) continue;
        // With a bound of 100, 250 becomes 100 and -3 becomes 0. NaN also becomes 0, as does
        // infinity in a field without a bound, since there is no finite limit to fall back on.
        const float brought =
            value > field.upperBound && std::isfinite(field.upperBound) ? field.upperBound : 0.0f;
        engine::Log::Debug("design " + Short(*up.id) + " \"" + Short(up.name.value_or("")) +
                           "\": " + std::string(field.key) + " " + ShortNumber(value) +
                           " is outside [0, " + ShortNumber(field.upperBound) +
                           "] and runs as " + ShortNumber(brought) +
                           " (the file keeps its value)");
        value = brought;
    }
    return true;
}

// Takes any path and does not go through RequireUnitFilePath, so it can also ask about files that
// are not designs.
bool UnitDataManager::ExistsData(const std::string& path) { return engine::TextFile::Exists(path); }

// A refused entry is only logged; the caller gets no result and no exception. Both strings are
// checked before the index is opened for them.
void UnitDataManager::RegistUnitInXml(const std::string& xmlPath, const std::string& unitName,
                                      const std::string& unitID) {
    if (!IsUnitFileName(unitName) || !IsUnitId(unitID)) {
        engine::Log::Debug("unit index: refused entry \"" + Short(unitName) + "\" = \"" +
                           Short(unitID) + "\" (expected unit_<digits> = <digits>)");
        return;
    }
    XmlService::AddNode(xmlPath, unitName, unitID);
}

bool UnitDataManager::ExistsID(const std::string& xmlPath, const std::string& id) {
    return XmlService::ExistsValue(xmlPath, id);
}

void UnitDataManager::RemoveUniteNode(const std::string& xmlPath, const std::string& id) {
    XmlService::DeleteNode(xmlPath, id);
}

// Digits only, and at least one. There is no limit on length and no conversion to a number, so
// leading zeros count. With slashes and dots ruled out, an id cannot change the folder of a path
// built from it.
bool UnitDataManager::IsUnitId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool UnitDataManager::IsUnitFileName(std::string_view name) {
    // The prefix test runs first, which guarantees the five characters substr skips. "unit_" alone
    // fails because its id would be empty.
    return name.starts_with("unit_") && IsUnitId(name.substr(5));
}

// First step from an id to a path: "42" gives "unit_42", without an extension, the form that
// UnitFilePath and RegistUnitInXml expect. Callers must test the result, since a bad id gives
// nullopt and no exception.
std::optional<std::string> UnitDataManager::UnitFileName(const std::optional<std::string>& id) {
    if (!id || !IsUnitId(*id)) {
        engine::Log::Debug("unit file: refused design id \"" +
                           (id ? Short(*id) : std::string("null")) +
                           "\" (an id must be decimal digits)");
        return std::nullopt;
    }
    return "unit_" + *id;
}

// Second step: "unit_42" gives "<folder>/unit_42.json", which RequireUnitFilePath accepts. The
// folder is joined with a slash and not checked, so it should come without one at its end.
std::optional<std::string> UnitDataManager::UnitFilePath(const std::string& folder,
                                                         std::string_view unitFileName) {
    if (!IsUnitFileName(unitFileName)) {
        engine::Log::Debug("unit file: refused file name \"" + Short(unitFileName) +
                           "\" (expected unit_ followed by digits)");
        return std::nullopt;
    }
    return folder + "/" + std::string(unitFileName) + ".json";
}

// This name does not fit unit_<digits>.json, so the create, load and delete functions above refuse
// the index file.
std::string UnitDataManager::IndexPath(const std::string& folder) {
    return folder + "/MicroDataFile.xml";
}

}  // namespace petri
