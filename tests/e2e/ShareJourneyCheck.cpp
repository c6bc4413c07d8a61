// Checks the share journey's screenshots and data folder against what the UI script
// printed ("ui NAME x y w h|text" lines, pixels from the bottom-left): the designer showed
// a code in its field, the pasted code filled the library's field, and the import left
// the copy's card in the grid beside the original, with exactly one new unit file.
//
// Usage: petri_share_check OUT_DIR   (reads OUT_DIR/journey.log, its PNGs and OUT_DIR/data)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyShot.h"

using namespace journey;

namespace {

// Text covers at least this share of a field holding a code of about 110 characters.
constexpr double kTextShare = 0.03;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto log = ReadLog(dir + "/journey.log");
    Picture share, paste, imported;
    for (auto [pic, name] : {std::pair{&share, "share"}, std::pair{&paste, "paste"},
                             std::pair{&imported, "imported"}}) {
        const bool loaded = pic->Load(dir + "/" + name + ".png");
        Report(loaded, std::string("screenshot ") + name + ".png");
        if (!loaded) return 1;
    }

    // 1. The designer shows the code in its field, with the hint that it was copied.
    const auto& field = log["Input_ShareCode"];
    Report(!field.empty() && !field[0].hidden, "the designer's code field is shown");
    if (!field.empty() && !field[0].hidden)
        Report(Drawn(share, field[0]) > kTextShare, "a code is drawn in the designer's field (" +
                                                        std::to_string(Drawn(share, field[0])) + ")");
    Report(!log["Text_ShareHint"].empty() && !log["Text_ShareHint"][0].hidden &&
               !log["Text_ShareHint"][0].text.empty(),
           "the hint says the code was copied");

    // 2. The paste filled the library's field with the code from the clipboard.
    const auto& input = log["Input_Code"];
    Report(!input.empty() && !input[0].hidden, "the import field is shown");
    if (!input.empty() && !input[0].hidden)
        Report(Drawn(paste, input[0]) > kTextShare, "the pasted code is drawn in the import field (" +
                                                        std::to_string(Drawn(paste, input[0])) + ")");

    // 3. The panel closed without a message and the grid holds the copy beside the original.
    Report(!log["ImportPanel"].empty() && log["ImportPanel"].back().hidden, "the import panel closed");
    Report(!log["Text_ImportMessage"].empty() && log["Text_ImportMessage"].back().hidden,
           "no message about a bad code");
    int puffballs = 0;
    int cards = 0;
    for (const Seen& s : log["Name"]) {
        if (s.hidden) continue;
        ++cards;
        if (s.text != "puffball") continue;
        ++puffballs;
        Report(Drawn(imported, s) > 0.02, "a puffball card's name is drawn at " + std::to_string(s.x) +
                                              "," + std::to_string(s.y));
    }
    Report(cards == 9, "nine cards: the eight defaults and the copy (" + std::to_string(cards) + ")");
    Report(puffballs == 2, "two puffball cards (" + std::to_string(puffballs) + ")");

    // 4. Exactly one new unit file, indexed, holding the design under a new id.
    std::vector<std::string> newFiles;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/data")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("unit_", 0) == 0 && name.size() > 14) newFiles.push_back(name);
    }
    Report(newFiles.size() == 1, "one new unit file (" + std::to_string(newFiles.size()) + ")");
    if (newFiles.size() == 1) {
        const std::string text = ReadAll(std::filesystem::path(dir) / "data" / newFiles[0]);
        Report(text.find("\"name\":\"puffball\"") != std::string::npos, newFiles[0] + " holds puffball");
        const std::string stem = newFiles[0].substr(0, newFiles[0].size() - 5);
        const std::string index = ReadAll(std::filesystem::path(dir) / "data" / "MicroDataFile.xml");
        Report(index.find("<" + stem + ">") != std::string::npos, stem + " is in the library index");
    }

    std::printf("%s\n", failures ? "share journey: FAILED" : "share journey: ok");
    return failures ? 1 : 0;
}
