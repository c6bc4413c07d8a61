// Checks the library mends journey: after three starts a default design is deleted with
// one Delete + Confirm (no failure line, its card gone, still gone at the next start), a
// fifth tick is refused with "Up to four designs", and two ticked neighbours keep a gap of
// the view's own colour between them.
//
// Usage: petri_library_mends_check OUT_DIR ENTRIES   (reads OUT_DIR/journey.log, ticked.png)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "JourneyShot.h"

using namespace journey;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR ENTRIES\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    Report(std::atoi(argv[2]) >= 3, std::string("three starts listed the default three times (") + argv[2] + ")");
    auto log = ReadLog(dir + "/journey.log");

    // 1. Delete: the card was there, then gone with no failure line, and gone at the next start.
    const auto& card = log["BTN_Detail_1003"];
    Report(card.size() == 3 && !card[0].hidden, "the default's card shows before the delete");
    Report(card.size() == 3 && card[1].hidden, "one Delete + Confirm takes the card away");
    Report(card.size() == 3 && card[2].hidden, "the next start does not bring it back");
    const auto& message = log["Text_Message"];
    Report(!message.empty() && message.back().hidden, "no failure line after the delete");

    // 2. The fifth tick is refused with a message.
    const auto& notice = log["Notice"];
    Report(!notice.empty() && !notice.back().hidden && notice.back().text == "Up to four designs",
           "the fifth tick says \"Up to four designs\"");

    // 3. Two ticked neighbours (1001 and 1002 share a row) keep a gap of the view's colour.
    Picture ticked;
    const bool loaded = ticked.Load(dir + "/ticked.png");
    Report(loaded, "screenshot ticked.png");
    const auto& a = log["Toggle_1001"];
    const auto& b = log["Toggle_1002"];
    if (loaded && !a.empty() && !b.empty() && !a.back().hidden && !b.back().hidden) {
        const Seen& left = a.back();
        const Seen& right = b.back();
        // The middle of the spacing between the two cells, at the cards' mid-height.
        const int x = (left.x + left.w + right.x) / 2;
        const int y = left.y + left.h / 2;
        const unsigned char* between = ticked.At(x, y);
        // Inside the ticked card, clear of its model and its tick.
        const unsigned char* inside = ticked.At(left.x + 20, y);
        Report(Diff(between, inside) > 40, "a gap of another colour between two ticked cards (" +
                                               std::to_string(Diff(between, inside)) + ")");
    } else {
        Report(false, "the ticked cards were printed");
    }

    std::printf("%s\n", failures ? "library mends journey: FAILED" : "library mends journey: passed");
    return failures ? 1 : 0;
}
