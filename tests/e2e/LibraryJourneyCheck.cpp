// Checks the library journey's screenshots against what the UI script printed ("ui NAME
// x y w h|text" lines, pixels from the bottom-left): each card shows its model, the dish
// runs exactly the two ticked designs, the library comes back with nothing selected, and
// after choosing Japanese the labels are Japanese and drawn.
//
// Usage: petri_library_check OUT_DIR   (reads OUT_DIR/journey.log and its PNGs)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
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

// A card's model covers at least this share of the card (the thinnest, a small spiral,
// covers about 1 %).
constexpr double kModelShare = 0.005;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto log = ReadLog(dir + "/journey.log");
    Picture grid, dish, back, japanese;
    for (auto [pic, name] : {std::pair{&grid, "grid"}, std::pair{&dish, "dish"},
                             std::pair{&back, "back"}, std::pair{&japanese, "japanese"}}) {
        const bool loaded = pic->Load(dir + "/" + name + ".png");
        Report(loaded, std::string("screenshot ") + name + ".png");
        if (!loaded) return 1;
    }

    // 1. One card per default design, each with its model drawn inside it, on the first
    //    visit (printed first) and after coming back from the dish (printed second).
    for (int id = 1001; id <= 1008; ++id) {
        const std::string name = "BTN_Detail_" + std::to_string(id);
        const auto& seen = log[name];
        Report(seen.size() == 2 && !seen[0].hidden && !seen[1].hidden, name + " shown twice");
        if (seen.size() != 2) continue;
        const double first = Drawn(grid, seen[0]);
        const double again = Drawn(back, seen[1]);
        Report(first > kModelShare, name + ": its model is drawn in the card (" +
                                        std::to_string(first) + ")");
        Report(again > kModelShare, name + ": its model is drawn after the return (" +
                                        std::to_string(again) + ")");
    }

    // 2. The dish runs exactly the two ticked designs.
    std::set<std::string> rows;
    for (const Seen& s : log["Name"])
        if (!s.hidden) rows.insert(s.text);
    Report(rows == std::set<std::string>{"coccus", "amoeba"}, "the dish's rows are coccus and amoeba");

    // 3. Back in the library nothing is selected: normal mode, no toggles, no Play.
    Report(!log["BTN_Play"].empty() && log["BTN_Play"].back().hidden, "Play is hidden on return");
    Report(!log["Toggle_1001"].empty() && log["Toggle_1001"].back().hidden,
           "the cards' toggles are hidden on return");

    // 4. Japanese labels, drawn.
    const auto& title = log["Title"];
    Report(!title.empty() && title.back().text == "ライブラリ", "the header reads ライブラリ");
    const auto& select = log["BTN_Select"];
    Report(!select.empty() && select.back().text == "選択", "the select button reads 選択");
    if (!title.empty()) Report(Drawn(japanese, title.back()) > 0.01, "the header's text is drawn");
    if (!select.empty())
        Report(Drawn(japanese, select.back()) > 0.01, "the select button's text is drawn");

    std::printf("%s\n", failures ? "library journey: FAILED" : "library journey: passed");
    return failures ? 1 : 0;
}
