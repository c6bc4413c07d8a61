// Checks two screenshots of the demo's journey in a 540 x 960 window: the first, taken in
// the demo, shows cells of several colours in the dish, five filled statistics labels and
// the back button; the second, taken after the back button was clicked, shows the demo
// gone.
//
// Usage: petri_sandbox_check DEMO.png AFTER_BACK.png

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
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
    ~Picture() {
        if (data) stbi_image_free(data);
    }
    bool Load(const char* path) {
        int channels = 0;
        data = stbi_load(path, &width, &height, &channels, 3);
        return data != nullptr;
    }
    // (x, y) from the top-left corner.
    Rgb At(int x, int y) const {
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

int failures = 0;

void Report(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// The back button's fill (0.2, 0.45, 0.62) around its centre, top right.
bool BackButtonShown(const Picture& pic) {
    int hits = 0;
    for (int y = 40; y < 56; ++y)
        for (int x = 410; x < 430; ++x) {
            const Rgb c = pic.At(x, y);
            if (std::abs(c.r - 51) < 20 && std::abs(c.g - 115) < 20 && std::abs(c.b - 158) < 20)
                ++hits;
        }
    return hits > 16 * 20 * 8 / 10;
}

// Saturated pixels of the dish, sorted into rough hues: the kinds' colours.
std::set<int> CellHues(const Picture& pic, int& cellPixels) {
    std::set<int> hues;
    std::array<int, 6> counts{};
    cellPixels = 0;
    for (int y = 220; y < pic.height - 60; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Rgb c = pic.At(x, y);
            const int hi = std::max(c.r, std::max(c.g, c.b));
            const int lo = std::min(c.r, std::min(c.g, c.b));
            if (hi < 90 || hi - lo < 70) continue;
            ++cellPixels;
            int hue = 0;
            if (c.r == hi) hue = c.g > c.b ? (c.g > c.r * 2 / 3 ? 1 : 0) : 5;
            else if (c.g == hi) hue = c.b > c.r ? 3 : 2;
            else hue = c.r > c.g ? 5 : 4;
            ++counts[static_cast<std::size_t>(hue)];
        }
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 300) hues.insert(static_cast<int>(i));
    return hues;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEMO.png AFTER_BACK.png\n", argv[0]);
        return 2;
    }
    Picture demo;
    Picture after;
    if (!demo.Load(argv[1]) || !after.Load(argv[2])) {
        std::fprintf(stderr, "cannot read the screenshots\n");
        return 1;
    }
    Report(demo.width == 540 && demo.height == 960, "demo picture is 540 x 960");
    if (failures) return 1;

    int cellPixels = 0;
    const std::set<int> hues = CellHues(demo, cellPixels);
    Report(cellPixels > 20000, "cells cover " + std::to_string(cellPixels) + " pixels of the dish");
    Report(hues.size() >= 3, "cells show " + std::to_string(hues.size()) + " distinct colours");

    // Five label rows at the top left, 32 px apart from y = 25: each holds bright text.
    for (int row = 0; row < 5; ++row) {
        int bright = 0;
        for (int y = 25 + 32 * row; y < 57 + 32 * row; ++y)
            for (int x = 20; x < 300; ++x)
                if (demo.At(x, y).Luma() > 170) ++bright;
        Report(bright > 120, "label row " + std::to_string(row) + " holds text (" +
                                 std::to_string(bright) + " bright pixels)");
    }
    Report(BackButtonShown(demo), "the back button is shown in the demo");
    // Where the button leads, no dish full of coloured cells is left.
    int afterPixels = 0;
    CellHues(after, afterPixels);
    Report(afterPixels * 4 < cellPixels, "the demo is gone after the back button (" +
                                             std::to_string(afterPixels) + " cell pixels left)");
    return failures ? 1 : 0;
}
