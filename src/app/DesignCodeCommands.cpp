/*
 * Carries out the two share-code commands on the private data folder. Export finds a design and
 * encodes it; import prepares the library if it has no index yet, then hands the code to
 * DesignImport. Only the result goes to stdout and messages go to stderr, so a calling script can
 * capture the output directly.
 */
#include "app/DesignCodeCommands.h"

#include <cstdio>
#include <exception>

#include "engine/core/AppFolders.h"
#include "library/DesignImport.h"
#include "library/LibraryStart.h"
#include "library/ShareCode.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"

namespace petri {

int ExportDesignCommand(const std::string& id) {
    const std::string folder = engine::AppFolders::PrivateDataFolder();
    std::string error;
    const auto design = DesignImport::FindDesign(id, folder, UnitDataManager::IndexPath(folder), error);
    if (!design) {
        std::fprintf(stderr, "petri: --export-design: %s\n", error.c_str());
        return 2;
    }
    // A design that was found can still have no code, so this failure gets its own message, naming
    // the design.
    const auto code = ShareCode::Encode(*design);
    if (!code) {
        std::fprintf(stderr, "petri: --export-design: design %s has no code: %s\n", id.c_str(),
                     code.error.c_str());
        return 2;
    }
    std::printf("%s\n", code.value->c_str());
    return 0;
}

int ImportDesignCommand(const std::string& code) {
    const std::string folder = engine::AppFolders::PrivateDataFolder();
    const std::string index = UnitDataManager::IndexPath(folder);
    try {
        // A folder the library has never opened gets what its first opening would give,
        // so the default designs are not lost once an import has raised the data version.
        if (!XmlService::ExistsFile(index)) {
            // The index file is created first because the seeding is given its path.
            XmlService::CreateXML(index);
            LibraryStart::SeedDefaultDesigns(index, folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "petri: --import-design: the library cannot be prepared: %s\n", e.what());
        return 2;
    }
    const DesignImport::Outcome outcome = DesignImport::ImportCode(code, folder, index);
    if (!outcome) {
        std::fprintf(stderr, "petri: --import-design: %s\n", outcome.error.c_str());
        return 2;
    }
    // Prints the id the design was stored under, which --export-design accepts.
    std::printf("%s\n", outcome.id->c_str());
    return 0;
}

}  // namespace petri
