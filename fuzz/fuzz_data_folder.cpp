// A whole data folder from the input: the library index, preferences, a language file and
// three unit files, then the game's load path over it as a start of the game runs it
// (the folder lock, preferences and language choice, the language table, the index and
// every unit file it names), then a save of each design and of a new index entry. Nothing
// may crash or hang; what loads must be usable, and what is saved must load back the same.
//
// Input: the files' contents in that order, separated by lines "----"; a missing part
// leaves its file absent.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/TextFile.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "localisation/LanguageManager.h"

namespace {

namespace fs = std::filesystem;
using petri::UnitDataManager;
using petri::UnitProperty;
using petri::XmlService;
using petri::engine::TextFile;

constexpr std::string_view Separator = "\n----\n";
constexpr const char* LanguageRoots[] = {"ChineseSimplified", "ChineseTraditional", "Korean",
                                         "Japanese", "English"};

struct Folders {
    std::string data;
    std::string languages;
};

const Folders& Setup() {
    static const Folders folders = [] {
        petri::engine::Log::SetEcho(false);
        petri::engine::Log::SetCapacity(16);
        const fs::path root = petri::fuzz::FuzzFolder("data");
        Folders f{(root / "data").string(), (root / "install" / "Resources" / "LanguagesData").string()};
        fs::create_directories(f.data);
        fs::create_directories(f.languages);
        petri::engine::AppFolders::SetPrivateDataFolder(f.data);
        petri::engine::AppFolders::SetInstallDataFolder((root / "install").string());
        // Whichever language the preferences pick reads the same input.
        for (const char* name : LanguageRoots) {
            if (std::string(name) == "English") continue;
            fs::create_symlink("English.txt", fs::path(f.languages) / (std::string(name) + ".txt"));
        }
        return f;
    }();
    return folders;
}

std::vector<std::string_view> Split(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 6) {
        const std::size_t at = input.find(Separator);
        parts.push_back(input.substr(0, at));
        if (at == std::string_view::npos) break;
        input.remove_prefix(at + Separator.size());
    }
    return parts;
}

template <class F>
void Try(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// What the dish relies on in every design that loads.
void CheckUsable(const UnitProperty& up, std::string_view fileName) {
    if (!up.id || "unit_" + *up.id != fileName) std::abort();
    const std::pair<float, float> bounded[] = {
        {up.size, petri::DataCenter::maxUnitSize},
        {up.maxSpeed, petri::DataCenter::maxSpeed},
        {up.initialHealthPoint, petri::DataCenter::maxHealthPoint},
        {up.energy, petri::DataCenter::maxEnergy},
        {up.maturityAge, petri::DataCenter::maxMaturityAge},
    };
    for (const auto& [value, bound] : bounded) {
        if (!std::isfinite(value) || value < 0.0f || value > bound) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folders& folders = Setup();
    const std::vector<std::string_view> parts =
        Split(std::string_view(reinterpret_cast<const char*>(data), size));

    // A fresh folder for each input.
    for (const auto& entry : fs::directory_iterator(folders.data)) fs::remove_all(entry.path());
    const std::string index = UnitDataManager::IndexPath(folders.data);
    const std::string files[] = {index, folders.data + "/Preferences.json",
                                 folders.languages + "/English.txt", folders.data + "/unit_1.json",
                                 folders.data + "/unit_2.json", folders.data + "/unit_3.json"};
    for (std::size_t i = 0; i < parts.size(); ++i) TextFile::WriteAllBytesAtomic(files[i], parts[i]);
    if (parts.size() < 3) TextFile::Delete(files[2]);

    // The start of the game.
    auto lock = petri::engine::DataFolderLock::TryAcquire(folders.data);
    if (!lock || !lock->Held()) std::abort();
    petri::engine::Preferences::Reload();
    petri::engine::Preferences::GetInt("LocalDataVersion", 0);
    petri::LanguageManager::LoadCurrentLanguage();
    petri::LanguageManager::LoadLanguages();
    // The language choice was saved and reads back after a restart.
    const std::string chosen = petri::engine::Preferences::GetString("LanguageType");
    petri::engine::Preferences::Reload();
    if (petri::engine::Preferences::GetString("LanguageType") != chosen) std::abort();

    // The library: every entry of the index whose unit file loads.
    std::vector<std::pair<std::string, UnitProperty>> designs;
    Try([&] {
        const std::vector<std::string> names = XmlService::ReadNodeName(index);
        for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
            auto path = UnitDataManager::UnitFilePath(folders.data, names[i]);
            if (!path || !UnitDataManager::ExistsData(*path)) continue;
            Try([&] {
                UnitProperty up = UnitDataManager::LoadUnitData(*path);
                CheckUsable(up, names[i]);
                designs.emplace_back(*path, up);
            });
        }
    });
    Try([&] { XmlService::ReadNodeAndElement(index); });
    Try([&] { UnitDataManager::ExistsID(index, "1"); });

    // Saving: each design writes and loads back unchanged, a new entry reads back.
    for (const auto& [path, up] : designs) {
        UnitDataManager::CreateUnitData(path, up);
        if (!(UnitDataManager::LoadUnitData(path) == up)) std::abort();
    }
    bool added = false;
    Try([&] {
        UnitDataManager::RegistUnitInXml(index, "unit_9", "9");
        added = true;
    });
    if (added) {
        const auto names = XmlService::ReadNodeName(index);
        if (names.empty() || names.back() != "unit_9") std::abort();
    }
    Try([&] { TextFile::Delete(XmlService::LogPath()); });
    return 0;
}
