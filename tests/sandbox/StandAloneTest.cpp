// The demo stands alone: its folder includes the engine (never its backend), the
// standard library and itself, nothing of the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace petri::sandbox::testing {
namespace {

namespace fs = std::filesystem;

// Reads every .h and .cpp directly in src/sandbox as text and allows a quoted include only if it
// starts with sandbox/, or with engine/ but not engine/backend/. The folder is found from this
// source's own path.
TEST(SandboxLayer, IncludesOnlyTheEngineAndItself) {
    const fs::path folder = fs::path(__FILE__).parent_path() / ".." / ".." / "src" / "sandbox";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    // Only quoted includes match, so standard headers in angle brackets pass unseen. The group
    // captures the path between the quotes.
    const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, quoted)) continue;
            const std::string header = m[1];
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            const bool engine = header.rfind("engine/", 0) == 0 &&
                                header.rfind("engine/backend/", 0) != 0;
            const bool own = header.rfind("sandbox/", 0) == 0;
            EXPECT_TRUE(engine || own) << entry.path().filename() << " includes " << header;
        }
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace petri::sandbox::testing
