/*
 * Prepares the library at start: it classifies the screen, fills the tables in DataCenter, and
 * turns packaged designs into an in-memory list or into stored unit files with index entries. The
 * functions keep no state of their own; what outlasts a call goes to DataCenter, the data folder
 * or the index. Both ways of reading packaged designs pass through Accept, so they take the same
 * ones. The folder scan at the end works from the files themselves and compares them with the
 * index, which finds files that have no entry.
 */
#include "library/LibraryStart.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"

namespace petri {

namespace {

// A packaged design passes the same checks as a stored one: a digit id that matches its
// file's name, and traits within their bounds.
bool Accept(UnitProperty& up, const std::string& resourceName) {
    std::optional<std::string_view> fileId;
    // Skips the five characters of "unit_", so "unit_12" gives "12". The view points into
    // resourceName, which outlives the call below. A name of another form leaves fileId empty.
    if (UnitDataManager::IsUnitFileName(resourceName))
        fileId = std::string_view(resourceName).substr(5);
    return UnitDataManager::AcceptLoadedDesign(up, "default design " + resourceName, fileId);
}

}  // namespace

DeviceType LibraryStart::DeviceTypeForAspect(float aspect, DeviceType previous) {
    // The tests must run from wide to narrow, since the first match wins. 3:4 is 0.75 and gives
    // ipad, 9:16 is about 0.56 and gives iphone, and exactly 0.5 falls through to iphonex.
    if (aspect > 0.7f) return DeviceType::ipad;
    if (aspect > 0.5f) return DeviceType::iphone;
    if (aspect > 0.4f) return DeviceType::iphonex;
    return previous;
}

DeviceType LibraryStart::DeviceTypeForScreen() {
    const int height = engine::Device::ScreenHeight();
    // Guards the division below and keeps the class decided earlier.
    if (height <= 0) return DataCenter::deviceType;
    const float aspect =
        static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height);
    return DeviceTypeForAspect(aspect, DataCenter::deviceType);
}

void LibraryStart::DecideDeviceType() {
    DataCenter::deviceType = DeviceTypeForScreen();
    switch (DataCenter::deviceType) {
        case DeviceType::ipad: engine::Log::Debug("ipad"); break;
        case DeviceType::iphonex: engine::Log::Debug("iphoneX"); break;
        default: engine::Log::Debug("iphone"); break;
    }
}

void LibraryStart::FillSharedState(const SharedTables& tables) {
    // The tables are emptied first because emplace keeps an existing entry: without this, values
    // from an earlier start would win over the new ones.
    DataCenter::unitSignalColor.clear();
    DataCenter::LGFont.clear();
    DataCenter::SelectedUnitProperty.Clear();
    DataCenter::SelectedLibraryItem.Clear();
    DataCenter::unitModelInGame.clear();
    DataCenter::CloudUnitData.clear();
    DataCenter::virusColor = tables.virusColor;
    DataCenter::warningColor = tables.warningColor;
    for (const SignalColorStruct& s : tables.signalColors)
        DataCenter::unitSignalColor.emplace(s.signal, s.color);
    for (const LanguageFontStruct& f : tables.fonts) DataCenter::LGFont.emplace(f.language, f.font);
    for (const UnitModelPrefabs& m : tables.models)
        DataCenter::unitModelInGame.emplace(m.unitType, m.unitPrefabsList);
}

std::vector<UnitProperty> LibraryStart::LoadDefaultDesigns() {
    std::vector<UnitProperty> designs;
    for (const engine::TextResource& res : engine::Resources::LoadAllText("DefaultUnitData")) {
        try {
            UnitProperty up = UnitDataManager::DeserializeUnitData(res.text);
            if (!Accept(up, res.name)) continue;
            designs.push_back(std::move(up));
        } catch (const std::exception& e) {
            engine::Log::Debug("default design skipped: " + res.name + ": " + e.what());
        }
    }
    return designs;
}

int LibraryStart::SeedDefaultDesigns(const std::string& xmlPath, const std::string& dataFolder) {
    DataCenter::localVersion = engine::Preferences::GetInt(DataCenter::versionKey, 0);
    // An absent version reads as 0, so a first start seeds. The stored version is only read here,
    // so seeding repeats on later calls until it is raised elsewhere.
    if (DataCenter::localVersion > 0) return 0;
    engine::Log::Debug("加载默认数据");
    const auto resources = engine::Resources::LoadAllText("DefaultUnitData");
    engine::Log::Debug("default num:" + std::to_string(resources.size()));
    int seeded = 0;
    for (const engine::TextResource& res : resources) {
        // One broken packaged design must not keep the others out of the library.
        try {
            UnitProperty up = UnitDataManager::DeserializeUnitData(res.text);
            if (!Accept(up, res.name)) continue;
            const auto fileName = UnitDataManager::UnitFileName(up.id);
            if (!fileName) continue;
            const auto path = UnitDataManager::UnitFilePath(dataFolder, *fileName);
            if (!path) continue;
            // The file is written before it is registered, so a failed write leaves no index entry
            // pointing at nothing. The count rises only after both steps.
            UnitDataManager::CreateUnitData(*path, up);
            UnitDataManager::RegistUnitInXml(xmlPath, *fileName, *up.id);
            ++seeded;
        } catch (const std::exception& e) {
            engine::Log::Debug("default design skipped: " + res.name + ": " + e.what());
        }
    }
    return seeded;
}

std::vector<std::string> LibraryStart::UnitFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (UnitDataManager::IsUnitFileName(stem)) names.push_back(stem);
    }
    // Directory order is unspecified, and plain text order would put "unit_10" before "unit_9";
    // comparing lengths first puts "unit_9" ahead.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::vector<std::string> LibraryStart::UnindexedUnitFiles(const std::string& xmlPath,
                                                          const std::string& folder) {
    const std::vector<std::string> listed = XmlService::ReadNodeName(xmlPath);
    const std::set<std::string> known(listed.begin(), listed.end());
    std::vector<std::string> out;
    for (std::string& name : UnitFilesIn(folder))
        if (!known.count(name)) out.push_back(std::move(name));
    return out;
}

}  // namespace petri
