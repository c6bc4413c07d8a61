#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace petri::engine {
namespace {

namespace fs = std::filesystem;

// Resource names come from code and from settings such as the language preference, so a
// name must stay inside the resource folder: no absolute paths, no ".." parts.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

fs::path Root() { return fs::path(AppFolders::InstallDataFolder()) / "Resources"; }

// Through the one reader of files: regular files only, with a size cap.
std::optional<std::string> ReadFile(const fs::path& path) {
    try {
        return TextFile::ReadAllBytes(path.string());
    } catch (const std::system_error& e) {
        Log::Debug(std::string("Resources: ") + e.what());
        return std::nullopt;
    }
}

struct Entry {
    std::string stem;
    std::string fileName;
    fs::path path;
};

// Regular files directly in `folder`, hidden files left out, ordered by name without
// extension (then by full name, so "a.json" and "a.txt" keep a fixed order).
std::vector<Entry> ListFolder(const fs::path& folder) {
    std::vector<Entry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return out;
    for (const auto& de : it) {
        std::error_code fec;
        if (!de.is_regular_file(fec)) continue;
        std::string fileName = de.path().filename().string();
        if (fileName.empty() || fileName.front() == '.') continue;
        out.push_back({de.path().stem().string(), fileName, de.path()});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.stem != b.stem ? a.stem < b.stem : a.fileName < b.fileName;
    });
    return out;
}

}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (!IsSafeName(name)) {
        Log::Debug("Resources: refused resource name " + name);
        return std::nullopt;
    }
    fs::path wanted(name);
    std::string stem = wanted.filename().string();
    for (const Entry& e : ListFolder(Root() / wanted.parent_path())) {
        if (e.stem != stem && e.fileName != stem) continue;
        if (auto text = ReadFile(e.path)) return text;
        Log::Debug("Resources: cannot read " + e.path.string());
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<TextResource> Resources::LoadAllText(const std::string& folder) {
    std::vector<TextResource> out;
    if (!folder.empty() && !IsSafeName(folder)) {
        Log::Debug("Resources: refused resource folder " + folder);
        return out;
    }
    for (const Entry& e : ListFolder(Root() / folder)) {
        if (auto text = ReadFile(e.path)) {
            out.push_back({e.stem, std::move(*text)});
        } else {
            Log::Debug("Resources: cannot read " + e.path.string());
        }
    }
    return out;
}

}  // namespace petri::engine
