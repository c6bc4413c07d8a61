// Checks the Layers scene's screenshot: in each cell an under square, a mark on it and a
// cover over both were drawn, and each spot shows what those layers make together. A cover
// hides what is under it only where it is opaque, drawn and not masked; a texture shows
// what is under it where nothing was drawn into it.
//
// Usage: petri_layer_check SCREENSHOT.png LOG.txt

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "JourneyShot.h"

namespace {

struct Rgb {
    int r, g, b;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The scene's colours: under red, mark green, cover blue (translucent: half), the
// cleared texture yellow.
constexpr Rgb kUnder{255, 0, 0};
constexpr Rgb kMark{0, 255, 0};
constexpr Rgb kCover{0, 0, 255};
constexpr Rgb kCoverOverUnder{128, 0, 128};
constexpr Rgb kCoverOverMark{0, 128, 128};
constexpr Rgb kCleared{255, 255, 0};
constexpr int kTolerance = 6;

struct Spot {
    const char* cell;
    double x, y;  // share of the cell's width and height from its top-left corner
    Rgb expected;
    const char* what;
};

const Spot kSpots[] = {
    {"opaque", 0.5, 0.5, kCover, "an opaque cover hides the mark"},
    {"opaque", 0.08, 0.08, kCover, "an opaque cover hides the under square"},
    {"translucent", 0.5, 0.5, kCoverOverMark, "the mark shows through a translucent cover"},
    {"translucent", 0.08, 0.08, kCoverOverUnder, "the under square shows through it"},
    {"rounded", 0.5, 0.5, kCover, "a rounded cover hides its middle"},
    {"rounded", 0.02, 0.02, kUnder, "the under square shows past a rounded corner"},
    {"turned", 0.5, 0.5, kCover, "a turned cover hides its middle"},
    {"turned", 0.04, 0.04, kUnder, "the under square shows past a turned cover's edge"},
    {"masked", 0.25, 0.5, kCover, "a masked cover draws inside its mask"},
    {"masked", 0.75, 0.25, kUnder, "the under square shows outside the mask"},
    {"masked", 0.6, 0.5, kMark, "the mark shows outside the mask"},
    {"filled", 0.25, 0.75, kCover, "a half-filled cover draws its filled half"},
    {"filled", 0.75, 0.25, kUnder, "the under square shows past the fill"},
    {"filled", 0.6, 0.5, kMark, "the mark shows past the fill"},
    {"half_texture", 0.25, 0.75, kMark, "a texture shows what was drawn into it"},
    {"half_texture", 0.75, 0.25, kUnder, "the under square shows where nothing was drawn into it"},
    {"cleared_texture", 0.5, 0.5, kCleared, "a texture cleared to a colour hides the mark"},
    {"cleared_texture", 0.08, 0.08, kCleared, "and the under square"},
};

bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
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
    journey::Picture shot;
    if (!shot.Load(argv[1])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, Rect> cells;
    std::ifstream log(argv[2]);
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        std::string tag, name;
        Rect r;
        if (in >> tag >> name >> r.x >> r.y >> r.w >> r.h && tag == "layers:") cells[name] = r;
    }
    int failures = 0;
    for (const Spot& s : kSpots) {
        auto it = cells.find(s.cell);
        if (it == cells.end()) {
            std::printf("FAIL %s: the scene did not report the cell\n", s.cell);
            ++failures;
            continue;
        }
        const Rect& r = it->second;
        const int x = r.x + static_cast<int>(s.x * r.w);
        const int y = r.y + static_cast<int>(s.y * r.h);
        Rgb got{0, 0, 0};
        if (x >= 0 && y >= 0 && x < shot.width && y < shot.height) {
            // The cells are reported from the top-left; the picture is read from the bottom.
            const unsigned char* p = shot.At(x, shot.height - 1 - y);
            got = {p[0], p[1], p[2]};
        }
        const bool ok = Near(got, s.expected);
        std::printf("%s %s at (%d, %d): %s, want %s — %s\n", ok ? "ok  " : "FAIL", s.cell, x, y,
                    Describe(got).c_str(), Describe(s.expected).c_str(), s.what);
        if (!ok) ++failures;
    }
    return failures ? 1 : 0;
}
