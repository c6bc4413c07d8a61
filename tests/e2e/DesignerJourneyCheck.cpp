// Checks the designer journey's files, logs and screenshots (see scripts/e2e-designer):
// the new design was stored with the player's choices and listed with its card, the edit
// changed the file and the card's colour, and the delete took the card, the file and the
// index entry away. Printed lines read "ui NAME x y w h|text", pixels from the bottom-left.
//
// Usage: petri_designer_check OUT_DIR ID

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyShot.h"

using namespace journey;

namespace {

// Finds the n-th line printed for a name, counting from 0: in a log that shows a label before and
// after a press, 0 is the value before and 1 the value after. Gives null when there are too few
// lines. The pointer leads into the map, so the log must outlive it.
const Seen* Nth(const std::map<std::string, std::vector<Seen>>& log, const std::string& name,
                std::size_t n) {
    auto it = log.find(name);
    if (it == log.end() || it->second.size() <= n) return nullptr;
    return &it->second[n];
}

// A file that cannot be opened gives an empty string instead of an error.
std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Skips a UTF-8 byte order mark, then parses with exceptions turned off. Missing or broken text
// therefore gives a discarded value, which callers detect with is_object().
nlohmann::json UnitFile(const std::string& path) {
    std::string text = Text(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
    return nlohmann::json::parse(text, nullptr, false);
}

// Hue in degrees, or -1 for greys (too little saturation or light to tell a colour).
float Hue(float r, float g, float b) {
    const float mx = std::max({r, g, b});
    const float mn = std::min({r, g, b});
    // Also keeps the divisions below from dividing by zero, since equal channels always end here.
    // For example, 0.50, 0.50, 0.45 differ by 0.05, less than 0.2 * 0.50 = 0.10, and count as
    // grey.
    if (mx < 0.15f || mx - mn < 0.2f * mx) return -1.0f;
    float h = 0.0f;
    if (mx == r)
        h = 60.0f * std::fmod((g - b) / (mx - mn), 6.0f);
    else if (mx == g)
        h = 60.0f * ((b - r) / (mx - mn) + 2.0f);
    else
        h = 60.0f * ((r - g) / (mx - mn) + 4.0f);
    // fmod keeps the sign of its input, so reds that lean to blue come out negative: 1, 0, 0.5
    // gives 60 * -0.5 = -30, which becomes 330.
    return h < 0.0f ? h + 360.0f : h;
}

// Pixels of `rect` whose hue is within 18 degrees of the colour's: a lit, tinted model
// keeps the hue of its tint.
int PixelsOfColour(const Picture& p, const Seen& rect, const nlohmann::json& colour) {
    const float target = Hue(colour["x"].get<float>(), colour["y"].get<float>(), colour["z"].get<float>());
    // A grey has no hue to look for, so it matches nothing.
    if (target < 0.0f) return 0;
    int n = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            const unsigned char* c = p.At(x, y);
            const float h = Hue(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
            if (h < 0.0f) continue;
            float d = std::fabs(h - target);
            // Hues lie on a circle: 355 and 5 differ by 350 as numbers but by only 10 degrees.
            if (d > 180.0f) d = 360.0f - d;
            if (d < 18.0f) ++n;
        }
    return n;
}

// Indexed by the smellType number in the unit file, so the order matters. The edit check below
// wraps at the same count of seven.
const char* const kSignals[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};

}  // namespace

// Walks the three stages in order and keeps going after a failed check, so one run reports as much
// as it can. It stops early only when a unit file is not a JSON object, since the later checks
// read its fields. Returns 2 for missing arguments, 1 for a failed check and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: petri_designer_check OUT_DIR ID\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string id = argv[2];
    const std::string file = "unit_" + id;

    // ---- create ----
    const auto create = ReadLog(out + "/create.log");
    const Seen* type = Nth(create, "BTN_Type", 0);
    Report(type && type->text == "Virus", "the type button was pressed round to Virus");
    const Seen* sizeBefore = Nth(create, "Text_Size", 0);
    const Seen* sizeAfter = Nth(create, "Text_Size", 1);
    // A missing line counts as 0. If the first is missing, no later size of 0.1 or more can be
    // smaller than it, so the check below fails as it should.
    const float before = sizeBefore ? std::stof(sizeBefore->text) : 0.0f;
    const float after = sizeAfter ? std::stof(sizeAfter->text) : 0.0f;
    Report(sizeAfter && after < before - 0.05f && after >= 0.1f,
          "sliding the size row left shrank the size (" + (sizeBefore ? sizeBefore->text : "?") +
              " to " + (sizeAfter ? sizeAfter->text : "?") + ")");
    Report(id.find_first_not_of("0123456789") == std::string::npos && id.size() >= 11,
          "the new design's file is unit_ and the clock's digits: " + file);

    const nlohmann::json created = UnitFile(out + "/created.json");
    Report(created.is_object(), "the new unit file is a JSON object");
    if (!created.is_object()) return 1;
    Report(created["id"] == id, "the file holds its id");
    Report(created["name"] == "phage-x", "the typed name PHAGE-X was stored lower-cased");
    Report(created["type"] == 2, "the design is a virus");
    Report(created["attackType"] == 2 && created["splitType"] == 4,
          "a virus infects and replicates through its hosts");
    // The slid size was read from the label's text, so exact equality cannot be asked. A label
    // with two decimals can be off by up to 0.005, which the tolerance just covers.
    Report(std::fabs(created["size"].get<float>() - after) < 0.006f, "the slid size was stored");
    Report(created["healthPoint"] == 50.0 && created["mutationRate"] == 1.0,
          "a new design starts from the base traits");
    const std::string index = Text(out + "/created-index.xml");
    // Looks for the complete element, with the id as its content, and not merely for the name
    // somewhere in the file.
    Report(index.find("<" + file + ">" + id + "</" + file + ">") != std::string::npos,
          "the library index lists the new design");
    const Seen* slide = Nth(create, "TriggerSlide", 0);
    const Seen* smellNew = Nth(create, "BTN_SmellType", 0);
    Picture designerNew;
    const bool loaded = designerNew.Load(out + "/designer-new.png");
    Report(loaded, "designer-new.png");
    // The rectangle printed for the strip limits the count to the strip's own pixels, so the same
    // colour elsewhere on the screen does not help the check to pass.
    if (loaded && slide)
        Report(PixelsOfColour(designerNew, *slide, created["color"]) > 100,
              "the strip shows the model in its smell colour (" +
                  (smellNew ? smellNew->text : "?") + ")");

    // ---- edit ----
    const auto edit = ReadLog(out + "/edit.log");
    const Seen* card = Nth(edit, "BTN_Detail_" + id, 0);
    Report(card && !card->hidden, "the new design has a card in the library");
    const Seen* smellBefore = Nth(edit, "BTN_SmellType", 0);
    const Seen* smellAfter = Nth(edit, "BTN_SmellType", 1);
    const nlohmann::json edited = UnitFile(out + "/edited.json");
    Report(edited.is_object(), "the edited unit file is a JSON object");
    if (!edited.is_object()) return 1;
    const int oldSmell = created["smellType"].get<int>();
    const int newSmell = edited["smellType"].get<int>();
    Report(smellBefore && smellBefore->text == kSignals[oldSmell], "the stored smell was shown");
    // The signals form a ring: after number 6, eta, comes (6 + 1) % 7 = 0, alpha. Both the file
    // and the button's text must have moved on.
    Report(newSmell == (oldSmell + 1) % 7 && smellAfter && smellAfter->text == kSignals[newSmell],
          "one press moved the smell signal on");
    Report(edited["color"] != created["color"], "the edit stored the new signal's colour");
    // Puts the two fields that may differ back to their old values, then compares the whole
    // objects. Any other changed, added or lost field makes them unequal.
    nlohmann::json rest = edited;
    rest["smellType"] = created["smellType"];
    rest["color"] = created["color"];
    Report(rest == created, "the edit changed nothing else");
    Picture gridCreated, gridEdited;
    const bool pictures = gridCreated.Load(out + "/grid-created.png") &&
                          gridEdited.Load(out + "/grid-edited.png");
    Report(pictures, "grid-created.png and grid-edited.png");
    if (pictures && card) {
        const int newBefore = PixelsOfColour(gridCreated, *card, edited["color"]);
        const int newAfter = PixelsOfColour(gridEdited, *card, edited["color"]);
        const int oldAfter = PixelsOfColour(gridEdited, *card, created["color"]);
        // The new colour may already have some pixels in the old picture, so it must clearly grow:
        // from 10 pixels it needs more than 25, while from 0 the floor of 20 decides. It must also
        // outnumber what is left of the old colour.
        Report(newAfter > 20 && newAfter > 2 * newBefore + 5 && newAfter > oldAfter,
              "the card shows the new colour (" + std::to_string(newBefore) + " -> " +
                  std::to_string(newAfter) + " pixels)");
    }

    // ---- delete ----
    const auto del = ReadLog(out + "/delete.log");
    const Seen* button = Nth(del, "BTN_Delete", 0);
    const Seen* confirm = Nth(del, "BTN_Delete_Confirm", 0);
    Report(button && !button->hidden, "the delete button was scrolled into view");
    Report(confirm && !confirm->hidden, "pressing delete asked for confirmation");
    // The log must still hold a line for the card, marked as hidden. A log without that line fails
    // the check, so a run that broke off early is not taken for a delete.
    const Seen* gone = Nth(del, "BTN_Detail_" + id, 0);
    Report(gone && gone->hidden, "the card is gone");
    Report(!std::ifstream(out + "/data/" + file + ".json").good(), "the unit file is gone");
    Report(Text(out + "/data/MicroDataFile.xml").find(file) == std::string::npos,
          "the index entry is gone");

    std::printf("%s\n", failures ? "designer journey: FAILED" : "designer journey: passed");
    return failures ? 1 : 0;
}
