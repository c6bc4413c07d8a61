#include "scenes/DesignRun.h"

#include <cstdio>
#include <exception>

#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "library/UnitDataManager.h"
#include "scenes/RunReporter.h"
#include "scenes/SharedStateSetup.h"

namespace petri {

namespace {

constexpr std::size_t kMaxDesigns = 4;

std::vector<std::string> SplitIds(const std::string& designList) {
    std::vector<std::string> ids;
    std::string current;
    for (char c : designList + ",") {
        if (c == ',') {
            if (!current.empty()) ids.push_back(current);
            current.clear();
        } else if (c != ' ') {
            current += c;
        }
    }
    return ids;
}

}  // namespace

std::vector<UnitProperty> LoadDefaultDesigns() {
    std::vector<UnitProperty> designs;
    for (const engine::TextResource& res : engine::Resources::LoadAllText("DefaultUnitData")) {
        try {
            UnitProperty up = UnitDataManager::DeserializeUnitData(res.text);
            std::optional<std::string_view> fileId;
            if (UnitDataManager::IsUnitFileName(res.name)) fileId = std::string_view(res.name).substr(5);
            if (!UnitDataManager::AcceptLoadedDesign(up, "default design " + res.name, fileId))
                continue;
            designs.push_back(std::move(up));
        } catch (const std::exception& e) {
            engine::Log::Debug("default design skipped: " + res.name + ": " + e.what());
        }
    }
    return designs;
}

bool PrepareDesignRun(engine::Engine& engine, const std::string& designList, std::string& error) {
    SetUpSharedState(engine);
    const std::vector<UnitProperty> defaults = LoadDefaultDesigns();
    std::vector<UnitProperty> chosen;
    if (designList == "all") {
        for (std::size_t i = 0; i < defaults.size() && i < kMaxDesigns; ++i)
            chosen.push_back(defaults[i]);
    } else {
        for (const std::string& id : SplitIds(designList)) {
            // Ids become file names, so only plain decimal ids are looked up.
            if (!UnitDataManager::IsUnitId(id)) {
                error = "not a design id: \"" + id + "\"";
                return false;
            }
            const UnitProperty* found = nullptr;
            for (const UnitProperty& d : defaults)
                if (d.id == id) found = &d;
            if (found) {
                chosen.push_back(*found);
                continue;
            }
            std::optional<std::string> path;
            if (auto fileName = UnitDataManager::UnitFileName(id))
                path = UnitDataManager::UnitFilePath(engine::AppFolders::PrivateDataFolder(),
                                                     *fileName);
            if (path && UnitDataManager::ExistsData(*path)) {
                try {
                    chosen.push_back(UnitDataManager::LoadUnitData(*path));
                    continue;
                } catch (const std::exception& e) {
                    error = "design " + id + " cannot be read: " + e.what();
                    return false;
                }
            }
            error = "no design with id " + id;
            return false;
        }
    }
    if (chosen.empty()) {
        error = "no designs to run";
        return false;
    }
    if (chosen.size() > kMaxDesigns) {
        error = "a run holds at most 4 designs";
        return false;
    }
    for (const UnitProperty& up : chosen) DataCenter::SelectedUnitProperty.Set(*up.id, up);
    return true;
}

void EnableDesignRunStart(bool report) {
    RunReporter::autoStart = true;
    RunReporter::printReport = report;
}

void FinishDesignRun() {
    if (!RunReporter::printReport) return;
    if (!RunReporter::LastSummary().empty())
        std::printf("%s\n", RunReporter::LastSummary().c_str());
    std::fflush(stdout);
}

}  // namespace petri
