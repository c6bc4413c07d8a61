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

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

struct Seen {
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
    bool hidden = false;
};

std::map<std::string, std::vector<Seen>> ReadLog(const std::string& path) {
    std::map<std::string, std::vector<Seen>> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ui ", 0) != 0) continue;
        std::istringstream s(line.substr(3));
        std::string name;
        s >> name;
        std::string rest;
        std::getline(s >> std::ws, rest);
        Seen seen;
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

const Seen* Nth(const std::map<std::string, std::vector<Seen>>& log, const std::string& name,
                std::size_t n) {
    auto it = log.find(name);
    if (it == log.end() || it->second.size() <= n) return nullptr;
    return &it->second[n];
}

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json UnitFile(const std::string& path) {
    std::string text = Text(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
    return nlohmann::json::parse(text, nullptr, false);
}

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
    const unsigned char* At(int x, int y) const {  // from the bottom-left
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        return &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    }
};

// Hue in degrees, or -1 for greys (too little saturation or light to tell a colour).
float Hue(float r, float g, float b) {
    const float mx = std::max({r, g, b});
    const float mn = std::min({r, g, b});
    if (mx < 0.15f || mx - mn < 0.2f * mx) return -1.0f;
    float h = 0.0f;
    if (mx == r)
        h = 60.0f * std::fmod((g - b) / (mx - mn), 6.0f);
    else if (mx == g)
        h = 60.0f * ((b - r) / (mx - mn) + 2.0f);
    else
        h = 60.0f * ((r - g) / (mx - mn) + 4.0f);
    return h < 0.0f ? h + 360.0f : h;
}

// Pixels of `rect` whose hue is within 18 degrees of the colour's: a lit, tinted model
// keeps the hue of its tint.
int PixelsOfColour(const Picture& p, const Seen& rect, const nlohmann::json& colour) {
    const float target = Hue(colour["x"].get<float>(), colour["y"].get<float>(), colour["z"].get<float>());
    if (target < 0.0f) return 0;
    int n = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            const unsigned char* c = p.At(x, y);
            const float h = Hue(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
            if (h < 0.0f) continue;
            float d = std::fabs(h - target);
            if (d > 180.0f) d = 360.0f - d;
            if (d < 18.0f) ++n;
        }
    return n;
}

const char* const kSignals[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};

}  // namespace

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
    Check(type && type->text == "Virus", "the type button was pressed round to Virus");
    const Seen* sizeBefore = Nth(create, "Text_Size", 0);
    const Seen* sizeAfter = Nth(create, "Text_Size", 1);
    const float before = sizeBefore ? std::stof(sizeBefore->text) : 0.0f;
    const float after = sizeAfter ? std::stof(sizeAfter->text) : 0.0f;
    Check(sizeAfter && after < before - 0.05f && after >= 0.1f,
          "sliding the size row left shrank the size (" + (sizeBefore ? sizeBefore->text : "?") +
              " to " + (sizeAfter ? sizeAfter->text : "?") + ")");
    Check(id.find_first_not_of("0123456789") == std::string::npos && id.size() >= 11,
          "the new design's file is unit_ and the clock's digits: " + file);

    const nlohmann::json created = UnitFile(out + "/created.json");
    Check(created.is_object(), "the new unit file is a JSON object");
    if (!created.is_object()) return 1;
    Check(created["id"] == id, "the file holds its id");
    Check(created["name"] == "phage-x", "the typed name PHAGE-X was stored lower-cased");
    Check(created["type"] == 2, "the design is a virus");
    Check(created["attackType"] == 2 && created["splitType"] == 4,
          "a virus infects and replicates through its hosts");
    Check(std::fabs(created["size"].get<float>() - after) < 0.006f, "the slid size was stored");
    Check(created["healthPoint"] == 50.0 && created["mutationRate"] == 1.0,
          "a new design starts from the base traits");
    const std::string index = Text(out + "/created-index.xml");
    Check(index.find("<" + file + ">" + id + "</" + file + ">") != std::string::npos,
          "the library index lists the new design");
    const Seen* slide = Nth(create, "TriggerSlide", 0);
    const Seen* smellNew = Nth(create, "BTN_SmellType", 0);
    Picture designerNew;
    const bool loaded = designerNew.Load(out + "/designer-new.png");
    Check(loaded, "designer-new.png");
    if (loaded && slide)
        Check(PixelsOfColour(designerNew, *slide, created["color"]) > 100,
              "the strip shows the model in its smell colour (" +
                  (smellNew ? smellNew->text : "?") + ")");

    // ---- edit ----
    const auto edit = ReadLog(out + "/edit.log");
    const Seen* card = Nth(edit, "BTN_Detail_" + id, 0);
    Check(card && !card->hidden, "the new design has a card in the library");
    const Seen* smellBefore = Nth(edit, "BTN_SmellType", 0);
    const Seen* smellAfter = Nth(edit, "BTN_SmellType", 1);
    const nlohmann::json edited = UnitFile(out + "/edited.json");
    Check(edited.is_object(), "the edited unit file is a JSON object");
    if (!edited.is_object()) return 1;
    const int oldSmell = created["smellType"].get<int>();
    const int newSmell = edited["smellType"].get<int>();
    Check(smellBefore && smellBefore->text == kSignals[oldSmell], "the stored smell was shown");
    Check(newSmell == (oldSmell + 1) % 7 && smellAfter && smellAfter->text == kSignals[newSmell],
          "one press moved the smell signal on");
    Check(edited["color"] != created["color"], "the edit stored the new signal's colour");
    nlohmann::json rest = edited;
    rest["smellType"] = created["smellType"];
    rest["color"] = created["color"];
    Check(rest == created, "the edit changed nothing else");
    Picture gridCreated, gridEdited;
    const bool pictures = gridCreated.Load(out + "/grid-created.png") &&
                          gridEdited.Load(out + "/grid-edited.png");
    Check(pictures, "grid-created.png and grid-edited.png");
    if (pictures && card) {
        const int newBefore = PixelsOfColour(gridCreated, *card, edited["color"]);
        const int newAfter = PixelsOfColour(gridEdited, *card, edited["color"]);
        const int oldAfter = PixelsOfColour(gridEdited, *card, created["color"]);
        Check(newAfter > 20 && newAfter > 2 * newBefore + 5 && newAfter > oldAfter,
              "the card shows the new colour (" + std::to_string(newBefore) + " -> " +
                  std::to_string(newAfter) + " pixels)");
    }

    // ---- delete ----
    const auto del = ReadLog(out + "/delete.log");
    const Seen* button = Nth(del, "BTN_Delete", 0);
    const Seen* confirm = Nth(del, "BTN_Delete_Confirm", 0);
    Check(button && !button->hidden, "the delete button was scrolled into view");
    Check(confirm && !confirm->hidden, "pressing delete asked for confirmation");
    const Seen* gone = Nth(del, "BTN_Detail_" + id, 0);
    Check(gone && gone->hidden, "the card is gone");
    Check(!std::ifstream(out + "/data/" + file + ".json").good(), "the unit file is gone");
    Check(Text(out + "/data/MicroDataFile.xml").find(file) == std::string::npos,
          "the index entry is gone");

    std::printf("%s\n", failures ? "designer journey: FAILED" : "designer journey: passed");
    return failures ? 1 : 0;
}
