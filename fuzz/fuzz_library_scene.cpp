// The library scene's own start over a data folder made from the input: the index, the
// preferences (the local data version decides whether the default designs are seeded
// again), a language file and three unit files, then "Library" loaded and its first
// frames run as the game runs them. Nothing may crash or hang, and no design may be lost:
// every card shows a design whose file loads under its own id, no design has two cards,
// and an index the library could not read is kept, byte for byte, under another name.
//
// Input: the files' contents in that order, separated by lines "----"; a missing part
// leaves its file absent (the same form as fuzz_data_folder, so the corpora mix).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/services/StandardSystems.h"
#include "library/LibraryItem.h"
#include "library/LibraryManager.h"
#include "library/UnitDataManager.h"
#include "scenes/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;
using petri::engine::TextFile;

constexpr std::string_view Separator = "\n----\n";
constexpr const char* LanguageRoots[] = {"ChineseSimplified", "ChineseTraditional", "Korean",
                                         "Japanese"};

struct World {
    std::string data;
    std::string languages;
    petri::engine::StandardEngine engine;
};

World& Setup() {
    static World* world = [] {
        petri::engine::Log::SetEcho(false);
        petri::engine::Log::SetCapacity(16);
        auto* w = new World;
        const fs::path root = petri::fuzz::FuzzFolder("library");
        w->data = (root / "data").string();
        const fs::path install = root / "install";
        w->languages = (install / "Resources" / "LanguagesData").string();
        fs::create_directories(w->data);
        fs::create_directories(w->languages);
        // The packaged default designs, so a first start seeds them among the input's.
        fs::copy(fs::path(PETRI_SOURCE_DIR) / "assets" / "Resources" / "DefaultUnitData",
                 install / "Resources" / "DefaultUnitData", fs::copy_options::recursive);
        for (const char* name : LanguageRoots)
            fs::create_symlink("English.txt", fs::path(w->languages) / (std::string(name) + ".txt"));
        petri::engine::AppFolders::SetPrivateDataFolder(w->data);
        petri::engine::AppFolders::SetInstallDataFolder(install.string());
        petri::RegisterScenes(w->engine);
        return w;
    }();
    return *world;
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

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = Setup();
    const std::vector<std::string_view> parts =
        Split(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const auto& entry : fs::directory_iterator(w.data)) fs::remove_all(entry.path());
    const std::string index = petri::UnitDataManager::IndexPath(w.data);
    const std::string files[] = {index, w.data + "/Preferences.json", w.languages + "/English.txt",
                                 w.data + "/unit_1.json", w.data + "/unit_2.json",
                                 w.data + "/unit_3.json"};
    for (std::size_t i = 0; i < parts.size(); ++i) TextFile::WriteAllBytesAtomic(files[i], parts[i]);
    if (parts.size() < 3) TextFile::Delete(files[2]);

    petri::DataCenter::ResetToInitialValues();
    petri::engine::Preferences::Reload();
    petri::engine::Random::Seed(1);
    if (!w.engine.LoadSceneNow("Library") || !petri::LibraryManager::Instance) std::abort();
    for (int i = 0; i < 3; ++i) w.engine.Step(1.0f / 60.0f);

    // Every card stands for a design on disk, each design at most once.
    std::set<std::string> ids;
    for (const auto& go : petri::LibraryManager::Instance->currentUnitList) {
        if (!go) continue;
        const std::string id = go->GetComponent<petri::LibraryItem>()->GetUnitID();
        if (!petri::UnitDataManager::IsUnitId(id) || !ids.insert(id).second) std::abort();
        const petri::UnitProperty stored =
            petri::UnitDataManager::LoadUnitData(w.data + "/unit_" + id + ".json");
        if (stored.id != id) std::abort();
    }
    // An index the library set aside is the player's own, unchanged.
    for (const auto& entry : fs::directory_iterator(w.data)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("MicroDataFile.xml.unreadable-", 0) != 0) continue;
        if (parts.empty() || Read(entry.path()) != parts[0]) std::abort();
    }
    return 0;
}
