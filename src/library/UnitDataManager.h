#pragma once
// Unit files: one JSON file per design, listed in the library index.
//
// The unit-file text is one JSON object with the 37 members of UnitProperty in
// declaration order, no whitespace, floats in their shortest exact form with ".0" on whole
// numbers, strings in UTF-8 as they are. On disk it is preceded by a UTF-8 byte-order mark.
//
// Failures are exceptions passed to the caller: std::system_error for I/O,
// nlohmann::json::exception for malformed JSON, std::invalid_argument for JSON that is
// well formed but does not describe a record (nested deeper than engine::JsonText allows,
// a member of the wrong kind, a number out of range, an enumeration number that names no
// value, an incomplete colour). The 37 members are listed once, in UnitDataManager.cpp;
// writing and reading both walk that list.
//
// File names built from ids are checked first: an id must be decimal digits and an index
// entry must read "unit_" followed by digits. Anything else is refused with a debug-log
// line and never becomes a path. As a second guard, CreateUnitData, LoadUnitData and
// DeleteUnitData only accept paths whose file name is "unit_<digits>.json" and throw
// std::invalid_argument (after a debug-log line) for any other.
#include <optional>
#include <string>
#include <string_view>

#include "domain/UnitProperty.h"

namespace petri {

class UnitDataManager {
public:
    /// Writes SerializeUnitData(UP), preceded by a UTF-8 byte-order mark, to dataPath,
    /// replacing any file there (through a temporary file and a rename).
    static void CreateUnitData(const std::string& dataPath, const UnitProperty& UP);

    /// Reads the whole file (UTF-8 with or without a byte-order mark, or UTF-16 with one),
    /// parses it and passes it through AcceptLoadedDesign with the id of the file's name:
    /// a design without a digit id, or with another id than its file name's, throws
    /// std::invalid_argument (after a debug-log line).
    static UnitProperty LoadUnitData(const std::string& path);

    /// Deletes the file; a missing file is not an error.
    static void DeleteUnitData(const std::string& path);

    /// The unit-file JSON text of up, without a byte-order mark.
    static std::string SerializeUnitData(const UnitProperty& up);

    /// Parses unit-file JSON text (a leading byte-order mark is allowed). Members are
    /// matched by key in any order; missing members leave their field at zero, false or
    /// null; members the record does not have are ignored.
    static UnitProperty DeserializeUnitData(std::string_view str);

    /// The check every loader of designs (unit files, packaged defaults, the command line)
    /// runs on a parsed record before using it. Refuses, with a debug-log line naming
    /// `origin`, a design whose id is unset or not decimal digits, or differs from `fileId`
    /// when one is given. A trait that is not finite, below 0 or above the shared state's
    /// upper bound for its field is brought into [0, bound] in `up`, with one log line
    /// naming the design and the field; values inside stay exactly as read, even those
    /// under a lower bound. Returns whether the design may be used.
    static bool AcceptLoadedDesign(UnitProperty& up, std::string_view origin,
                                   std::optional<std::string_view> fileId = std::nullopt);

    /// Whether a file exists at path.
    static bool ExistsData(const std::string& path);

    /// Appends the index entry unitName with text unitID. Refuses (debug-log line, no file
    /// access) a name that is not "unit_" + digits or an id that is not digits.
    static void RegistUnitInXml(const std::string& xmlPath, const std::string& unitName,
                                const std::string& unitID);

    /// Whether some index entry's text is exactly id.
    static bool ExistsID(const std::string& xmlPath, const std::string& id);

    /// Removes the first index entry named id; callers pass the unit file name
    /// ("unit_" + id).
    static void RemoveUniteNode(const std::string& xmlPath, const std::string& id);

    // --- Names and paths -------------------------------------------------------------

    /// True when id is non-empty and all ASCII decimal digits.
    static bool IsUnitId(std::string_view id);
    /// True when name is "unit_" followed by a valid id.
    static bool IsUnitFileName(std::string_view name);
    /// "unit_" + id, or nullopt (with a debug-log line) when id is unset or not digits.
    static std::optional<std::string> UnitFileName(const std::optional<std::string>& id);
    /// "{folder}/{unitFileName}.json", or nullopt (with a debug-log line) when the name is
    /// not "unit_" + digits. Use it for every name read from the index.
    static std::optional<std::string> UnitFilePath(const std::string& folder,
                                                   std::string_view unitFileName);
    /// "{folder}/MicroDataFile.xml".
    static std::string IndexPath(const std::string& folder);
};

}  // namespace petri
