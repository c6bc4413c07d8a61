/*
 * Turns a command-line list of design ids into selected designs for a run and prints the closing
 * summary. CheckDesignList resolves each id against the built-in defaults first and then against
 * saved files, without changing shared state. PrepareDesignRun repeats that check, fills the
 * shared state, and then stores each design's data under its id in DataCenter, so a refused list
 * leaves that state untouched. FinishDesignRun stands apart and reads what RunReporter holds.
 */
#include "scenes/DesignRun.h"

#include <cstdio>
#include <exception>

#include "engine/core/AppFolders.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"
#include "domain/DataCenter.h"
#include "scenes/DesignPicker.h"
#include "scenes/LibraryScene.h"
#include "scenes/SharedStateSetup.h"
#include "scenes/RunReporter.h"

namespace petri {

bool CheckDesignList(const std::string& designList, std::string& error) {
    const std::vector<std::string> ids = DesignPicker::Ids(designList);
    if (ids.empty()) {
        error = "no designs to run";
        return false;
    }
    if (ids.size() > DesignPicker::kMaxDesigns) {
        error = "a run holds at most 4 designs";
        return false;
    }
    // "all" expands to default designs, so the id format and file lookups below are skipped.
    if (designList == "all") return true;
    const std::vector<UnitProperty> defaults = LibraryStart::LoadDefaultDesigns();
    for (const std::string& id : ids) {
        // Ids become file names, so only plain decimal ids are looked up.
        if (!UnitDataManager::IsUnitId(id)) {
            error = "not a design id: \"" + id + "\"";
            return false;
        }
        bool known = false;
        for (const UnitProperty& d : defaults) known = known || d.id == id;
        if (known) continue;
        // Reached for ids outside the defaults. A missing name, a missing path and a missing file
        // all end in the same "no design" error.
        const auto fileName = UnitDataManager::UnitFileName(id);
        const auto path = fileName ? UnitDataManager::UnitFilePath(
                                         engine::AppFolders::PrivateDataFolder(), *fileName)
                                   : std::nullopt;
        if (!path || !UnitDataManager::ExistsData(*path)) {
            error = "no design with id " + id;
            return false;
        }
    }
    return true;
}

bool PrepareDesignRun(engine::Engine& engine, const std::string& designList, std::string& error) {
    if (!CheckDesignList(designList, error)) return false;
    SetUpSharedState(engine);
    const std::vector<UnitProperty> defaults = LibraryStart::LoadDefaultDesigns();
    for (const std::string& id : DesignPicker::Ids(designList)) {
        const UnitProperty* found = nullptr;
        for (const UnitProperty& d : defaults)
            if (d.id == id) found = &d;
        if (found) {
            DataCenter::SelectedUnitProperty.Set(id, *found);
            continue;
        }
        const auto path = UnitDataManager::UnitFilePath(engine::AppFolders::PrivateDataFolder(),
                                                        "unit_" + id);
        // The earlier check proves that the file exists, not that it parses. If loading throws,
        // designs stored by earlier passes stay selected.
        try {
            DataCenter::SelectedUnitProperty.Set(id, UnitDataManager::LoadUnitData(*path));
        } catch (const std::exception& e) {
            error = "design " + id + " cannot be read: " + e.what();
            return false;
        }
    }
    DataCenter::Env_Oxygen_Percent = LibraryEnvironmentStart::oxygen;
    DataCenter::Env_Heat_Percent = LibraryEnvironmentStart::heat;
    DataCenter::Env_Light = LibraryEnvironmentStart::light;
    return true;
}

void FinishDesignRun() {
    if (!RunReporter::LastSummary().empty())
        std::printf("%s\n", RunReporter::LastSummary().c_str());
    // Output to a pipe or file may still sit in the stdio buffer, so it is pushed out even when no
    // summary was printed.
    std::fflush(stdout);
}

}  // namespace petri
