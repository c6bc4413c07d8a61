#include "library/UnitDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "library/XmlService.h"

namespace petri {

namespace {

// Floats are parsed straight into 32-bit values (strtof), so the shortest text written by
// AppendFloat reads back to exactly the value that was saved.
using UnitJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// Untrusted text shown in a log line: control characters become \xNN so a name cannot
// forge extra log lines.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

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
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void AppendKey(std::string& out, std::string_view key) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":";
}

[[noreturn]] void Bad(std::string_view key, std::string_view what) {
    throw std::invalid_argument("unit data: \"" + std::string(key) + "\" " + std::string(what));
}

void ReadString(const UnitJson& j, const char* key, std::optional<std::string>& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) {
        field.reset();
    } else if (it->is_string()) {
        field = it->get<std::string>();
    } else {
        Bad(key, "must be a string or null");
    }
}

std::int32_t ToInt32(const UnitJson& v, std::string_view key) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Bad(key, "is out of range");
        }
        return static_cast<std::int32_t>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() ||
            i > std::numeric_limits<std::int32_t>::max()) {
            Bad(key, "is out of range");
        }
        return static_cast<std::int32_t>(i);
    }
    if (v.is_number_float()) {
        // Accept a whole number written with a fraction ("2.0").
        float f = v.get<float>();
        if (!std::isfinite(f) || f != std::trunc(f) || f < -2147483648.0f || f >= 2147483648.0f) {
            Bad(key, "must be a whole number in range");
        }
        return static_cast<std::int32_t>(f);
    }
    Bad(key, "must be an integer");
}

template <class E>
void ReadEnum(const UnitJson& j, const char* key, E& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Every reader indexes tables by these values, so a number that names no value is
    // stopped here rather than deep inside a scene.
    auto value = static_cast<E>(ToInt32(*it, key));
    if (!IsDefined(value)) Bad(key, "holds a number that names no value");
    field = value;
}

void ReadInt(const UnitJson& j, const char* key, std::int32_t& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    field = ToInt32(*it, key);
}

float ToFloat(const UnitJson& v, std::string_view key) {
    if (!v.is_number()) Bad(key, "must be a number");
    float f = v.get<float>();
    if (!std::isfinite(f)) Bad(key, "is out of range");
    return f;
}

void ReadFloat(const UnitJson& j, const char* key, float& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    field = ToFloat(*it, key);
}

void ReadBool(const UnitJson& j, const char* key, bool& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) Bad(key, "must be true or false");
    field = it->get<bool>();
}

void ReadColor(const UnitJson& j, engine::Vec3& color) {
    auto it = j.find("color");
    if (it == j.end()) return;
    if (!it->is_object()) Bad("color", "must be an object");
    const char* parts[] = {"x", "y", "z"};
    engine::Vec3 c(0.0f);
    for (int i = 0; i < 3; ++i) {
        auto p = it->find(parts[i]);
        if (p == it->end()) Bad("color", std::string("lacks \"") + parts[i] + "\"");
        c[i] = ToFloat(*p, std::string("color.") + parts[i]);
    }
    color = c;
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

void UnitDataManager::CreateUnitData(const std::string& dataPath, const UnitProperty& UP) {
    RequireUnitFilePath(dataPath);
    std::string bytes(engine::TextFile::Utf8Bom);
    bytes += SerializeUnitData(UP);
    engine::TextFile::WriteAllBytesAtomic(dataPath, bytes);
}

UnitProperty UnitDataManager::LoadUnitData(const std::string& path) {
    RequireUnitFilePath(path);
    return DeserializeUnitData(engine::TextFile::ReadAllText(path));
}

void UnitDataManager::DeleteUnitData(const std::string& path) {
    RequireUnitFilePath(path);
    engine::TextFile::Delete(path);
}

std::string UnitDataManager::SerializeUnitData(const UnitProperty& up) {
    std::string out = "{";
    AppendKey(out, "id");
    AppendString(out, up.id);
    AppendKey(out, "name");
    AppendString(out, up.name);
    auto number = [&](const char* key, std::int32_t n) {
        AppendKey(out, key);
        out += std::to_string(n);
    };
    number("type", EnumNumber(up.type));
    number("moveType", EnumNumber(up.moveType));
    number("smellType", EnumNumber(up.smellType));
    number("huntType", EnumNumber(up.huntType));
    number("attackType", EnumNumber(up.attackType));
    number("messageType", EnumNumber(up.messageType));
    number("energyType", EnumNumber(up.energyType));
    number("splitType", EnumNumber(up.splitType));
    AppendKey(out, "modelType");
    AppendString(out, up.modelType);
    AppendKey(out, "color");
    out += "{\"x\":";
    AppendFloat(out, up.color.x, "color.x");
    out += ",\"y\":";
    AppendFloat(out, up.color.y, "color.y");
    out += ",\"z\":";
    AppendFloat(out, up.color.z, "color.z");
    out += '}';
    auto real = [&](const char* key, float f) {
        AppendKey(out, key);
        AppendFloat(out, f, key);
    };
    real("size", up.size);
    real("initialHealthPoint", up.initialHealthPoint);
    real("initialEnergy", up.initialEnergy);
    real("healthPoint", up.healthPoint);
    real("energy", up.energy);
    real("attackPoint", up.attackPoint);
    real("poisoningPoint", up.poisoningPoint);
    real("poisoningTime", up.poisoningTime);
    real("immunity", up.immunity);
    real("metabolism", up.metabolism);
    real("weakness", up.weakness);
    real("maturityAge", up.maturityAge);
    real("mutationRate", up.mutationRate);
    real("age", up.age);
    real("maxSpeed", up.maxSpeed);
    number("modelIndex", up.modelIndex);
    number("unitIndex", up.unitIndex);
    auto flag = [&](const char* key, bool b) {
        AppendKey(out, key);
        out += b ? "true" : "false";
    };
    flag("infected", up.infected);
    flag("speak", up.speak);
    flag("sex", up.sex);
    flag("endLife", up.endLife);
    flag("dead", up.dead);
    flag("maturity", up.maturity);
    flag("isHost", up.isHost);
    flag("initialized", up.initialized);
    out += '}';
    return out;
}

UnitProperty UnitDataManager::DeserializeUnitData(std::string_view str) {
    // The parser skips a leading UTF-8 byte-order mark itself.
    UnitJson j = UnitJson::parse(str.begin(), str.end());
    if (!j.is_object()) throw std::invalid_argument("unit data: not a JSON object");
    UnitProperty up;
    ReadString(j, "id", up.id);
    ReadString(j, "name", up.name);
    ReadEnum(j, "type", up.type);
    ReadEnum(j, "moveType", up.moveType);
    ReadEnum(j, "smellType", up.smellType);
    ReadEnum(j, "huntType", up.huntType);
    ReadEnum(j, "attackType", up.attackType);
    ReadEnum(j, "messageType", up.messageType);
    ReadEnum(j, "energyType", up.energyType);
    ReadEnum(j, "splitType", up.splitType);
    ReadString(j, "modelType", up.modelType);
    ReadColor(j, up.color);
    ReadFloat(j, "size", up.size);
    ReadFloat(j, "initialHealthPoint", up.initialHealthPoint);
    ReadFloat(j, "initialEnergy", up.initialEnergy);
    ReadFloat(j, "healthPoint", up.healthPoint);
    ReadFloat(j, "energy", up.energy);
    ReadFloat(j, "attackPoint", up.attackPoint);
    ReadFloat(j, "poisoningPoint", up.poisoningPoint);
    ReadFloat(j, "poisoningTime", up.poisoningTime);
    ReadFloat(j, "immunity", up.immunity);
    ReadFloat(j, "metabolism", up.metabolism);
    ReadFloat(j, "weakness", up.weakness);
    ReadFloat(j, "maturityAge", up.maturityAge);
    ReadFloat(j, "mutationRate", up.mutationRate);
    ReadFloat(j, "age", up.age);
    ReadFloat(j, "maxSpeed", up.maxSpeed);
    ReadInt(j, "modelIndex", up.modelIndex);
    ReadInt(j, "unitIndex", up.unitIndex);
    ReadBool(j, "infected", up.infected);
    ReadBool(j, "speak", up.speak);
    ReadBool(j, "sex", up.sex);
    ReadBool(j, "endLife", up.endLife);
    ReadBool(j, "dead", up.dead);
    ReadBool(j, "maturity", up.maturity);
    ReadBool(j, "isHost", up.isHost);
    ReadBool(j, "initialized", up.initialized);
    return up;
}

bool UnitDataManager::ExistsData(const std::string& path) { return engine::TextFile::Exists(path); }

void UnitDataManager::RegistUnitInXml(const std::string& xmlPath, const std::string& unitName,
                                      const std::string& unitID) {
    if (!IsUnitFileName(unitName) || !IsUnitId(unitID)) {
        engine::Log::Debug("unit index: refused entry \"" + Printable(unitName) + "\" = \"" +
                           Printable(unitID) + "\" (expected unit_<digits> = <digits>)");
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

bool UnitDataManager::IsUnitId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool UnitDataManager::IsUnitFileName(std::string_view name) {
    return name.starts_with("unit_") && IsUnitId(name.substr(5));
}

std::optional<std::string> UnitDataManager::UnitFileName(const std::optional<std::string>& id) {
    if (!id || !IsUnitId(*id)) {
        engine::Log::Debug("unit file: refused design id \"" +
                           (id ? Printable(*id) : std::string("null")) +
                           "\" (an id must be decimal digits)");
        return std::nullopt;
    }
    return "unit_" + *id;
}

std::optional<std::string> UnitDataManager::UnitFilePath(const std::string& folder,
                                                         std::string_view unitFileName) {
    if (!IsUnitFileName(unitFileName)) {
        engine::Log::Debug("unit file: refused file name \"" + Printable(unitFileName) +
                           "\" (expected unit_ followed by digits)");
        return std::nullopt;
    }
    return folder + "/" + std::string(unitFileName) + ".json";
}

std::string UnitDataManager::IndexPath(const std::string& folder) {
    return folder + "/MicroDataFile.xml";
}

}  // namespace petri
