#pragma once
// Stores a new design: a fresh id from the clock, its unit file, its index entry and one
// more on the local data version. The designer's create and the import of a share code
// both store through it, so an imported design is saved and indexed exactly as a created
// one.
//
// The file is written before the index entry and taken away again when the entry cannot
// be written, so the index never lists a design that was not stored; the version is only
// raised once both are in place.
#include <optional>
#include <string>

#include "domain/UnitProperty.h"

namespace petri {

class NewDesignStore {
public:
    /// The outcome of Store: the new id, or a line saying what failed.
    struct Outcome {
        std::optional<std::string> id;
        std::string error;
        explicit operator bool() const { return id.has_value(); }
    };

    /// Gives `record` a fresh id (its id field is set on success only), writes it as a
    /// unit file in `folder`, appends its entry to the index at `indexPath`, logs
    /// "unitFile:unit_<id> saved!" and raises the local data version by one.
    static Outcome Store(UnitProperty& record, const std::string& folder,
                         const std::string& indexPath);

    /// A design id from one set of clock readings: year, month, day, hour, minute, second
    /// and millisecond in decimal without leading zeros, each from its own reading.
    static std::string ClockId();

    /// Adds one to the local data version in the preferences store and in DataCenter.
    static void RaiseLocalVersion();

private:
    static std::optional<std::string> FreshId(const std::string& folder, const std::string& indexPath);
};

}  // namespace petri
