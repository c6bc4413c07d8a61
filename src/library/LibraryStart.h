#pragma once
// What the library does each time it starts, as functions both the library scene and a
// run started from the command line call: deciding the screen shape, filling the tables
// both scenes read, and reading or seeding the packaged default designs.

#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/PairingRecords.h"
#include "domain/UnitProperty.h"
#include "engine/core/Math.h"

namespace petri {

/// The scene values that the library copies into the shared state.
struct SharedTables {
    engine::Color virusColor;
    engine::Color warningColor;
    std::vector<SignalColorStruct> signalColors;
    std::vector<LanguageFontStruct> fonts;
    std::vector<UnitModelPrefabs> models;
};

class LibraryStart {
public:
    /// The device class of a screen whose width / height is `aspect`: above 0.7 a tablet,
    /// above 0.5 a phone, above 0.4 a tall phone; narrower screens keep `previous`.
    static DeviceType DeviceTypeForAspect(float aspect, DeviceType previous);
    /// The class of the current screen (DeviceTypeForAspect of its aspect), without deciding
    /// it; a screen of unknown size gives DataCenter::deviceType.
    static DeviceType DeviceTypeForScreen();
    /// Sets DataCenter::deviceType to DeviceTypeForScreen and logs the class ("ipad",
    /// "iphoneX" or "iphone").
    static void DecideDeviceType();

    /// Replaces the signal colours, tints, fonts and body-model lists with `tables`, and
    /// starts empty selection maps and an empty table of unit texts. A signal or language
    /// listed twice keeps its first entry.
    static void FillSharedState(const SharedTables& tables);

    /// The packaged default designs, in resource order. A resource that cannot be parsed,
    /// or whose id is not decimal digits, is skipped with a log line naming it.
    static std::vector<UnitProperty> LoadDefaultDesigns();

    /// While the local data version (read into DataCenter::localVersion) is 0 or less,
    /// writes every default design into `dataFolder` and registers it in the index at
    /// `xmlPath`. Returns the number of designs seeded.
    static int SeedDefaultDesigns(const std::string& xmlPath, const std::string& dataFolder);

    /// The unit files ("unit_<digits>.json", names without the extension) in `folder`, in
    /// the order of their ids (shorter ids first, so numeric order for ids of any length).
    static std::vector<std::string> UnitFilesIn(const std::string& folder);
    /// The unit files in `folder` that the index at `xmlPath` does not list, in the order
    /// of UnitFilesIn. Throws when the index cannot be read.
    static std::vector<std::string> UnindexedUnitFiles(const std::string& xmlPath,
                                                       const std::string& folder);
};

}  // namespace petri
