// Checks the E2E scene's screenshot against the positions the scene logged ("e2e: ..."
// lines): the picture is not blank, each model shows its colour where it should, the
// labels hold text pixels, the bar is filled as set and the sound played.
//
// Usage: petri_e2e_check SCREENSHOT.png LOG.txt

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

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

struct Rgb {
    int r, g, b;
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

struct Picture {
    int width = 0;
    int height = 0;
    unsigned char* data = nullptr;
    Rgb At(int x, int y) const {
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

int failures = 0;

void Report(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// Fraction of pixels in a square around (cx, cy) that pass `test`.
template <class Test>
double Share(const Picture& pic, int cx, int cy, int radius, Test test) {
    int pass = 0;
    int total = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x, ++total)
            if (test(pic.At(x, y))) ++pass;
    return total ? static_cast<double>(pass) / total : 0.0;
}

std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png LOG.txt\n", argv[0]);
        return 2;
    }
    Picture pic;
    int channels = 0;
    pic.data = stbi_load(argv[1], &pic.width, &pic.height, &channels, 3);
    if (!pic.data) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, Rect> rects;
    std::map<std::string, std::pair<int, int>> points;
    std::string sound;
    std::ifstream log(argv[2]);
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        std::string tag, kind, name;
        in >> tag >> kind >> name;
        if (tag != "e2e:") continue;
        if (kind == "rect") {
            Rect r;
            in >> r.x >> r.y >> r.w >> r.h;
            rects[name] = r;
        } else if (kind == "point") {
            int x = 0, y = 0;
            in >> x >> y;
            points[name] = {x, y};
        } else if (kind == "sound") {
            std::string state;
            in >> state;
            sound = name + " " + state;
        }
    }

    // Not blank: many colours, and the background does not cover everything.
    std::set<int> colours;
    int background = 0;
    const Rgb corner = pic.At(0, 0);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            Rgb c = pic.At(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            if (c.r == corner.r && c.g == corner.g && c.b == corner.b) ++background;
        }
    Report(colours.size() > 200, "picture has " + std::to_string(colours.size()) + " colours");
    Report(background < pic.width * pic.height * 8 / 10, "background leaves room for the scene");

    auto has = [&](const char* n) { return rects.count(n) > 0; };
    Report(points.count("model") && has("panel") && has("preview") && has("uimodel") && has("bar"),
           "the scene reported where everything is");
    if (failures) {
        stbi_image_free(pic.data);
        return 1;
    }

    // The lit body model is green where the camera projects its centre.
    auto [mx, my] = points["model"];
    double green =
        Share(pic, mx, my, 6, [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 30 && c.g > 90; });
    Report(green > 0.8, "body model green at its centre " + Describe(pic.At(mx, my)));

    // Every label holds bright text pixels but is not a bright box.
    const Rect panel = rects["panel"];
    const Rgb panelColour = pic.At(panel.x + 8, panel.y + panel.h / 2);
    for (const auto& [name, r] : rects) {
        if (name.rfind("label_", 0) != 0) continue;
        int bright = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (pic.At(x, y).Luma() > panelColour.Luma() + 100) ++bright;
        const int area = r.w * r.h;
        Report(bright > area / 50 && bright < area / 2,
               name + " has " + std::to_string(bright) + " text pixels of " + std::to_string(area));
    }

    // The render texture shows the preview camera: purple background, orange model.
    const Rect p = rects["preview"];
    double purple =
        Share(pic, p.x + 6, p.y + 6, 3, [](Rgb c) { return c.r > 110 && c.b > 130 && c.g < 90; });
    Report(purple > 0.9, "render texture background " + Describe(pic.At(p.x + 6, p.y + 6)));
    double orange = Share(pic, p.x + p.w / 2, p.y + p.h / 2, 5,
                          [](Rgb c) { return c.r > 120 && c.r > c.g + 30 && c.g > c.b + 30; });
    Report(orange > 0.8, "render texture model " + Describe(pic.At(p.x + p.w / 2, p.y + p.h / 2)));

    // The model inside the UI sits in the middle of its slot.
    const Rect u = rects["uimodel"];
    double cyan = Share(pic, u.x + u.w / 2, u.y + u.h / 2, 5,
                        [](Rgb c) { return c.g > c.r + 50 && c.b > c.r + 50; });
    Report(cyan > 0.8, "UI model " + Describe(pic.At(u.x + u.w / 2, u.y + u.h / 2)));
    // It is taller than its masked slot: cut off just outside the slot, whole just inside.
    auto isCyan = [](Rgb c) { return c.g > c.r + 50 && c.b > c.r + 50; };
    Rgb inside = pic.At(u.x + u.w / 2, u.y + 4);
    Rgb outside = pic.At(u.x + u.w / 2, u.y - 4);
    // A widget after the model in the hierarchy covers it.
    if (rects.count("cover")) {
        const Rect c = rects["cover"];
        Rgb covered = pic.At(c.x + c.w / 2, c.y + c.h / 2);
        Report(covered.r > 180 && covered.g < 130 && covered.b < 90,
               "UI model stays under a later widget " + Describe(covered));
    } else {
        Report(false, "the scene reported the cover");
    }
    Report(isCyan(inside) && !isCyan(outside), "UI model clipped by its mask: inside " +
                                                   Describe(inside) + ", outside " +
                                                   Describe(outside));

    // The bar is filled to 0.6: yellow at 30 % of its width, panel colour at 90 %.
    const Rect b = rects["bar"];
    Rgb filled = pic.At(b.x + b.w * 3 / 10, b.y + b.h / 2);
    Rgb empty = pic.At(b.x + b.w * 9 / 10, b.y + b.h / 2);
    Report(filled.r > 180 && filled.g > 150 && filled.b < 110,
           "bar filled part " + Describe(filled));
    Report(std::abs(empty.Luma() - panelColour.Luma()) < 20, "bar empty part " + Describe(empty));

    Report(sound.find("playing") != std::string::npos,
           "sound: " + (sound.empty() ? "no report" : sound));

    stbi_image_free(pic.data);
    std::printf("%s\n", failures ? "screenshot check FAILED" : "screenshot check passed");
    return failures ? 1 : 0;
}
