// The layer order of src/ as a test: every quoted #include must follow the table of the
// includes each folder may make, headers must not include each other in a circle, and
// the window, GPU, sound and physics libraries stay inside their engine folders. A
// failure names the file and line of each offending include.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- the layer table ----

// What a game folder may include besides the engine (never engine/backend).
const std::map<std::string, std::set<std::string>> kGameFolders = {
    {"domain", {}},
    {"localisation", {"domain"}},
    {"library", {"domain", "localisation", "organism", "designer"}},
    {"designer", {"library", "domain", "localisation", "organism"}},
    {"simulation", {"organism", "domain", "localisation"}},
    {"organism", {"simulation", "domain", "localisation"}},
    {"sandbox", {}},
    {"scenes", {"domain", "localisation", "library", "designer", "simulation", "organism",
                "sandbox"}},
    {"app", {"domain", "localisation", "library", "designer", "simulation", "organism",
             "sandbox", "scenes"}},
};

// Pairs that include each other by design; both directions are kept to .cpp files.
const std::set<std::pair<std::string, std::string>> kCppOnlyPairs = {
    {"organism", "simulation"}, {"simulation", "organism"},
    {"library", "designer"},    {"designer", "library"},
};

// Third-party headers (by prefix of the name inside <>) and the one folder that may use
// them: the platform libraries stay behind the backend, Bullet behind the physics folder.
struct SystemHeaderRule {
    // Compared with the start of the name only, so "SDL" covers SDL.h as well as SDL2/SDL.h.
    const char* prefix;
    const char* folder;
};
// A header that matches no prefix, such as <vector>, may be included anywhere. A new library is
// unrestricted until it gets an entry here.
const SystemHeaderRule kSystemHeaders[] = {
    {"SDL", "engine/backend"},        {"epoxy/", "engine/backend"},
    {"GL/", "engine/backend"},        {"AL/", "engine/backend"},
    {"stb_", "engine/backend"},       {"btBullet", "engine/physics"},
    {"BulletCollision/", "engine/physics"}, {"BulletDynamics/", "engine/physics"},
    {"LinearMath/", "engine/physics"},
};

// ---- reading includes ----

struct Include {
    // Counted from 1, as editors do, so a report can be followed straight to the place.
    int line;
    std::string target;
    bool quoted;  // "..." (a file of src/) rather than <...>
};

// Reads the text line by line without preprocessing, so includes in both branches of an #ifdef are
// collected, whichever the build takes.
std::vector<Include> ReadIncludes(std::istream& in) {
    // The anchor at the line start is what skips includes behind a // comment. Group 1 is the
    // opening quote or bracket and group 2 the name between the delimiters.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) out.push_back({line, m[2], m[1] == "\""});
    }
    return out;
}

// The layer a path relative to src/ belongs to: its first folder, or "engine/<folder>".
std::string LayerOf(const std::string& path) {
    // "organism/MicroUnit.h" gives "organism" and "engine/core/Log.h" gives "engine/core". A file
    // directly in engine/ gives "engine", and a bare "MicroUnit.h" gives an empty string, which
    // Forbidden reports as a badly written include.
    auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    std::string top = path.substr(0, slash);
    if (top != "engine") return top;
    auto second = path.find('/', slash + 1);
    if (second == std::string::npos) return top;
    return path.substr(0, second);
}

// True for "engine" itself and for each "engine/<folder>" layer.
bool IsEngine(const std::string& layer) { return layer.rfind("engine", 0) == 0; }
bool IsHeader(const std::string& path) {
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0;
}

// Why `from` (a file path relative to src/) may not include `target` (a quoted include
// relative to src/); nothing when the include is allowed.
std::optional<std::string> Forbidden(const std::string& from, const std::string& target) {
    // The order of the checks matters, as each one relies on those before it having returned. The
    // general cases come first, then the backend, then engine code, and the game table last.
    const std::string a = LayerOf(from);
    const std::string b = LayerOf(target);
    // Tested before the same-folder rule, so a bare "MicroUnit.h" is refused even from a file that
    // sits next to it.
    if (b.empty()) return "includes are written relative to src/ (\"folder/File.h\")";
    if (a == b) return std::nullopt;
    // Has to come before the engine rules below, which would let other engine folders and every
    // game folder in the table reach the backend.
    if (b == "engine/backend") {
        if (a == "app") return std::nullopt;
        return a + " may not include the backend: only app opens windows and devices";
    }
    if (IsEngine(a)) {
        if (!IsEngine(b)) return a + " is engine code and may not include the game (" + b + ")";
        // Includes within core have already passed as the same layer, so whatever engine folder
        // gets here is a different one.
        if (a == "engine/core") return "engine/core includes no other engine folder";
        return std::nullopt;
    }
    // Looked up before engine includes are allowed, so a new game folder fails on its first
    // include of another layer until it is added to the table.
    auto rule = kGameFolders.find(a);
    if (rule == kGameFolders.end()) return "folder " + a + " is not in the layer table";
    if (IsEngine(b)) return std::nullopt;
    if (!kGameFolders.count(b)) return "folder " + b + " is not in the layer table";
    if (!rule->second.count(b)) return a + " may not include " + b;
    // The table already allows both directions of such a pair; this narrows them by file kind.
    // organism/MicroUnit.cpp may include simulation/GameManager.h, while organism/MicroUnit.h may
    // not, which keeps the two folders' headers from forming a circle.
    if (kCppOnlyPairs.count({a, b}) && IsHeader(from))
        return a + " and " + b + " include each other only from .cpp files";
    return std::nullopt;
}

std::optional<std::string> ForbiddenSystemHeader(const std::string& from,
                                                 const std::string& target) {
    // <btBulletDynamicsCommon.h> passes from engine/physics and is refused from simulation,
    // because its prefix belongs to another folder.
    const std::string layer = LayerOf(from);
    for (const auto& rule : kSystemHeaders)
        if (target.rfind(rule.prefix, 0) == 0 && layer != rule.folder)
            return "<" + target + "> belongs to " + rule.folder + " alone";
    return std::nullopt;
}

// Every source file under src/, as paths relative to src/ in name order.
struct SourceTree {
    // The keys have the same form as quoted include targets, so a target can be looked up
    // directly. The sorted map also keeps reports in the same order from run to run.
    std::map<std::string, std::vector<Include>> files;

    static SourceTree Read(const fs::path& root) {
        SourceTree tree;
        // Throws if the root does not exist. An existing but empty root gives an empty tree, with
        // which the rules would find nothing to report.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            // generic_string writes forward slashes on every platform, which LayerOf and the
            // lookups by include target need.
            tree.files[fs::relative(entry.path(), root).generic_string()] = ReadIncludes(in);
        }
        return tree;
    }
};

// One header include circle, as "a.h -> b.h -> a.h", if there is one.
std::optional<std::string> FindHeaderCycle(const SourceTree& tree) {
    // A header not seen yet reads as 0, because operator[] creates missing entries with that
    // value.
    std::map<std::string, int> state;  // 1: on the current path, 2: done
    std::vector<std::string> path;
    std::optional<std::string> found;
    // A depth-first walk along header includes. Meeting a header that is still on the current path
    // closes a circle; meeting one that is done does not, since everything reachable from it has
    // been searched. The std::function gives the lambda a name by which it can call itself.
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        if (found) return;
        state[file] = 1;
        path.push_back(file);
        auto it = tree.files.find(file);
        if (it != tree.files.end()) {
            for (const auto& inc : it->second) {
                // Only headers of the tree are followed. Quoted names that match no file are left
                // to QuotedIncludesNameFilesOfTheTree.
                if (!inc.quoted || !IsHeader(inc.target) || !tree.files.count(inc.target))
                    continue;
                int s = state[inc.target];
                if (s == 1) {
                    std::string text;
                    // The path may have led into the circle from outside, so the text starts at
                    // the repeated header: with x.h, a.h, b.h on the path and b.h including a.h,
                    // it reads "a.h -> b.h -> a.h".
                    auto start = std::find(path.begin(), path.end(), inc.target);
                    for (auto p = start; p != path.end(); ++p) text += *p + " -> ";
                    found = text + inc.target;
                    // Leaves the path and state as they are, which does no harm: once a circle is
                    // found, every further visit returns at once.
                    return;
                }
                if (s == 0) visit(inc.target);
                if (found) return;
            }
        }
        // Reached only when all includes of the file were searched without a circle. Marking it
        // done means it is not walked again from another header.
        path.pop_back();
        state[file] = 2;
    };
    // Each header is tried as a start, since a circle need not be reachable from the first one.
    // Files that are not headers are passed over.
    for (const auto& [file, includes] : tree.files)
        if (IsHeader(file) && state[file] == 0) visit(file);
    return found;
}

// The build must define PETRI_SOURCE_DIR as a string naming the folder that holds src/.
const fs::path kSourceRoot = fs::path(PETRI_SOURCE_DIR) / "src";

// ---- the rules, on small cases ----

struct EdgeCase {
    const char* from;
    const char* target;
    bool allowed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.from << " -> " << c.target << (c.allowed ? " (allowed)" : " (forbidden)");
}

class LayerRuleTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LayerRuleTest, JudgesTheEdge) {
    const EdgeCase& c = GetParam();
    // The reason is kept and not just the verdict, so a failure shows which rule decided.
    auto why = Forbidden(c.from, c.target);
    EXPECT_EQ(!why.has_value(), c.allowed)
        << c.from << " -> " << c.target << (why ? ": " + *why : std::string(": allowed"));
}

// The paths are only text to the rules: no file is opened, so a case need not name a file that
// exists.
const EdgeCase kEdges[] = {
    {"organism/MicroUnit.cpp", "simulation/GameManager.h", true},
    {"organism/MicroUnit.h", "simulation/GameManager.h", false},
    {"simulation/GameManager.h", "organism/MicroUnit.h", false},
    {"simulation/GameManager.cpp", "organism/MicroUnit.h", true},
    {"library/LibraryItem.cpp", "designer/UnitCreatingPanel.h", true},
    {"library/LibraryItem.h", "designer/UnitCreatingPanel.h", false},
    {"designer/ItemDetail.h", "library/LibraryManager.h", false},
    {"library/UnitDataManager.cpp", "organism/BodyModels.h", true},
    {"domain/DataCenter.cpp", "localisation/LGKey.h", false},
    {"domain/DataCenter.h", "engine/core/Log.h", true},
    {"localisation/LanguageManager.cpp", "domain/DataCenter.h", true},
    {"localisation/LanguageManager.cpp", "simulation/GameManager.h", false},
    {"simulation/GameManager.cpp", "library/UnitDataManager.h", false},
    {"simulation/GameManager.cpp", "scenes/MainScene.h", false},
    {"sandbox/Cell.cpp", "organism/MicroUnit.h", false},
    {"sandbox/Cell.cpp", "engine/physics/Rigidbody.h", true},
    {"scenes/MainScene.cpp", "sandbox/Cam.h", true},
    {"scenes/MainScene.cpp", "engine/backend/GlRenderer.h", false},
    {"organism/MicroUnit.cpp", "engine/backend/SdlPlatform.h", false},
    {"app/main.cpp", "engine/backend/DesktopApp.h", true},
    {"app/main.cpp", "scenes/SceneRegistry.h", true},
    {"engine/core/Engine.cpp", "engine/physics/PhysicsWorld.h", false},
    {"engine/ui/Button.cpp", "engine/input/Input.h", true},
    {"engine/render/Mesh.cpp", "domain/UnitProperty.h", false},
    {"engine/backend/GlRenderer.cpp", "engine/render/Mesh.h", true},
    {"engine/backend/GlRenderer.cpp", "scenes/MainScene.h", false},
    {"organism/MicroUnit.cpp", "MicroUnit.h", false},
};

std::string EdgeName(const ::testing::TestParamInfo<EdgeCase>& info) {
    std::string name = std::string(info.param.from) + "_to_" + info.param.target;
    // Test names may not hold slashes or dots, so "domain/DataCenter.h" becomes
    // "domain_DataCenter_h". The names must also stay unique, so the same edge must not be listed
    // twice.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Edges, LayerRuleTest, ::testing::ValuesIn(kEdges), EdgeName);

TEST(LayerIncludeReaderTest, ReadsEveryFormOfInclude) {
    std::istringstream text(
        "// #include \"not/AComment.h\" is skipped: it does not start the line\n"
        "#include \"engine/core/Log.h\"\n"
        "  #  include   \"organism/MicroUnit.h\"\n"
        "#include <vector>\n"
        "#ifdef X\n"
        "#include \"engine/backend/DesktopApp.h\"\n"
        "#endif\n");
    auto includes = ReadIncludes(text);
    ASSERT_EQ(includes.size(), 4u);
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(includes[0].target, "engine/core/Log.h");
    EXPECT_EQ(includes[1].target, "organism/MicroUnit.h");
    EXPECT_FALSE(includes[2].quoted);
    EXPECT_EQ(includes[3].line, 6) << "an include inside #ifdef counts too";
}

TEST(LayerCycleTest, FindsACircleOfHeaders) {
    SourceTree tree;
    tree.files["organism/A.h"] = {{3, "simulation/B.h", true}};
    tree.files["simulation/B.h"] = {{4, "domain/C.h", true}};
    tree.files["domain/C.h"] = {{5, "organism/A.h", true}};
    // A source file that includes a header of the circle is not part of it and must not appear as
    // a start.
    tree.files["organism/A.cpp"] = {{1, "organism/A.h", true}};
    auto cycle = FindHeaderCycle(tree);
    ASSERT_TRUE(cycle.has_value());
    // The links are checked one by one because the text may begin at any of the three headers.
    // With sorted files the walk starts at domain/C.h.
    for (const char* step : {"organism/A.h -> simulation/B.h", "simulation/B.h -> domain/C.h",
                             "domain/C.h -> organism/A.h"})
        EXPECT_NE(cycle->find(step), std::string::npos) << *cycle;
    // Removing one link is enough to open the circle.
    tree.files["domain/C.h"].clear();
    EXPECT_FALSE(FindHeaderCycle(tree).has_value());
}

// ---- the rules, on the whole source tree ----

TEST(LayerOrderTest, EveryIncludeFollowsTheLayerTable) {
    ASSERT_TRUE(fs::is_directory(kSourceRoot)) << kSourceRoot;
    SourceTree tree = SourceTree::Read(kSourceRoot);
    // With an empty or wrong tree the loops below would find nothing and the test would pass
    // without having checked anything.
    ASSERT_TRUE(tree.files.count("engine/core/Engine.h")) << "read the wrong folder";
    // Offences are gathered over the whole tree, so one run lists them all instead of stopping at
    // the first.
    std::string report;
    for (const auto& [file, includes] : tree.files)
        for (const auto& inc : includes) {
            auto why = inc.quoted ? Forbidden(file, inc.target)
                                  : ForbiddenSystemHeader(file, inc.target);
            if (why)
                report += "  src/" + file + ":" + std::to_string(inc.line) + ": includes " +
                          (inc.quoted ? "\"" + inc.target + "\"" : "<" + inc.target + ">") +
                          ": " + *why + "\n";
        }
    EXPECT_TRUE(report.empty()) << "includes against the layer order:\n" << report;
}

TEST(LayerOrderTest, QuotedIncludesNameFilesOfTheTree) {
    SourceTree tree = SourceTree::Read(kSourceRoot);
    std::string report;
    // Targets are compared as exact text, so a wrong letter case fails here even on a file system
    // that would open the file.
    for (const auto& [file, includes] : tree.files)
        for (const auto& inc : includes)
            if (inc.quoted && !tree.files.count(inc.target))
                report += "  src/" + file + ":" + std::to_string(inc.line) + ": \"" +
                          inc.target + "\" is not a file of src/\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST(LayerOrderTest, HeadersIncludeEachOtherWithoutACircle) {
    SourceTree tree = SourceTree::Read(kSourceRoot);
    auto cycle = FindHeaderCycle(tree);
    // The streamed text is evaluated only when the expectation fails, which is exactly when the
    // optional holds a value to dereference.
    EXPECT_FALSE(cycle.has_value()) << "headers include each other in a circle: " << *cycle;
}

}  // namespace
