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

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<std::size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    // (x, y) from the bottom-left, as the game measures.
    const unsigned char* At(int x, int y) const {
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        return &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    }
};

struct Seen {
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
    bool hidden = false;
};

// Every printed line, in order, per name.
std::map<std::string, std::vector<Seen>> ReadLog(const std::string& path) {
    std::map<std::string, std::vector<Seen>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ui ", 0) != 0) continue;
        std::istringstream s(line.substr(3));
        std::string name;
        s >> name;
        Seen seen;
        std::string rest;
        std::getline(s >> std::ws, rest);
        if (rest == "hidden") {
            seen.hidden = true;
        } else {
            const auto bar = rest.find('|');
            std::istringstream nums(rest.substr(0, bar));
            nums >> seen.x >> seen.y >> seen.w >> seen.h;
            if (bar != std::string::npos) seen.text = rest.substr(bar + 1);
        }
        out[name].push_back(seen);
    }
    return out;
}

int failures = 0;
void Report(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

int Diff(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Share of the rectangle's pixels that differ clearly from its corner colour (the card's
// or the button's own background): a model, or text, is drawn there.
double Drawn(const Picture& pic, const Seen& r) {
    const unsigned char* bg = pic.At(r.x + 3, r.y + 3);
    int drawn = 0;
    int total = 0;
    for (int y = r.y + 4; y < r.y + r.h - 4; ++y)
        for (int x = r.x + 4; x < r.x + r.w - 4; ++x) {
            ++total;
            drawn += Diff(pic.At(x, y), bg) > 60;
        }
    return total ? static_cast<double>(drawn) / total : 0.0;
}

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
