// New designs: id, unit file, index entry, local data version, in that order.

#include "designer/NewDesignStore.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "designer/DesignClock.h"
#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "library/UnitDataManager.h"

namespace petri {

namespace {
// Clock readings tried for a free id before a store gives up.
constexpr int kIdAttempts = 100000;
}  // namespace

std::string NewDesignStore::ClockId() {
    // Every part comes from its own reading of the clock.
    const int year = DesignClock::Now().year;
    const int month = DesignClock::Now().month;
    const int day = DesignClock::Now().day;
    const int hour = DesignClock::Now().hour;
    const int minute = DesignClock::Now().minute;
    const int second = DesignClock::Now().second;
    const int millisecond = DesignClock::Now().millisecond;
    return fmt::format("{0}{1}{2}{3}{4}{5}{6}", year, month, day, hour, minute, second,
                       millisecond);
}

std::optional<std::string> NewDesignStore::FreshId(const std::string& folder,
                                                   const std::string& indexPath) {
    // Ids drop leading zeros, so two moments can give the same digits: an id that already
    // names a file or an index entry gives way to a later reading of the clock.
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const std::string id = ClockId();
        const std::string path = fmt::format("{0}/unit_{1}.json", folder, id);
        if (!UnitDataManager::ExistsData(path) && !UnitDataManager::ExistsID(indexPath, id)) return id;
    }
    return std::nullopt;
}

NewDesignStore::Outcome NewDesignStore::Store(UnitProperty& record, const std::string& folder,
                                              const std::string& indexPath) {
    Outcome out;
    std::optional<std::string> id;
    try {
        id = FreshId(folder, indexPath);
    } catch (const std::exception& e) {
        out.error = fmt::format("the library index cannot be read: {}", e.what());
        engine::Log::Debug("designer: " + out.error);
        return out;
    }
    if (!id) {
        out.error = "no free design id could be found";
        engine::Log::Debug("designer: " + out.error);
        return out;
    }
    const std::string fileName = fmt::format("unit_{}", *id);
    const std::string path = fmt::format("{0}/{1}.json", folder, fileName);
    UnitProperty stored = record;
    stored.id = *id;
    try {
        UnitDataManager::CreateUnitData(path, stored);
    } catch (const std::exception& e) {
        out.error = fmt::format("{} could not be written: {}", fileName, e.what());
        engine::Log::Debug("designer: " + out.error);
        return out;
    }
    try {
        UnitDataManager::RegistUnitInXml(indexPath, fileName, *id);
        if (!UnitDataManager::ExistsID(indexPath, *id))
            throw std::runtime_error("the index entry was not added");
    } catch (const std::exception& e) {
        out.error = fmt::format("{} could not be indexed: {}", fileName, e.what());
        engine::Log::Debug("designer: " + out.error);
        try {
            UnitDataManager::DeleteUnitData(path);
        } catch (const std::exception& undo) {
            engine::Log::Debug(fmt::format("designer: the unindexed file stays: {}", undo.what()));
        }
        return out;
    }
    record = stored;
    engine::Log::Debug(fmt::format("unitFile:{} saved!", fileName));
    RaiseLocalVersion();
    out.id = *id;
    return out;
}

void NewDesignStore::RaiseLocalVersion() {
    DataCenter::localVersion = engine::Preferences::GetInt(DataCenter::versionKey, 0);
    DataCenter::localVersion += 1;
    engine::Preferences::SetInt(DataCenter::versionKey, DataCenter::localVersion);
}

}  // namespace petri
