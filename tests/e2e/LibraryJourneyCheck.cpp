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

#include "JourneyShot.h"

using namespace journey;

namespace {

// A card's model covers at least this share of the card (the thinnest, a small spiral,
// covers about 1 %).
constexpr double kModelShare = 0.005;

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
