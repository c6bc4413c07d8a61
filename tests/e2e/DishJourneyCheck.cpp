// Checks the two screenshots of the dish journey (a 540 x 960 window, the canvas at half
// scale): the info panel of a picked unit shows the unit's model in its view and text in
// every row, and the population graph shows a line in each design's identity colour.
//
// Usage: petri_dish_check PANEL.png GRAPH.png

#include <cstdio>
#include <cstdlib>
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
    bool Near(const Rgb& o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

struct Picture {
    int width = 0;
    int height = 0;
    unsigned char* data = nullptr;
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
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y))) ++n;
        return n;
    }
};

int failures = 0;

void Report(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

Rgb FromUnit(float r, float g, float b) {
    return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f),
            static_cast<int>(b * 255 + 0.5f)};
}

// Window pixels of a canvas rectangle given from the canvas's top-left (1080 x 1920 canvas).
struct Box {
    int x0, y0, x1, y1;
};
Box Canvas(float x, float y, float w, float h) {
    return {static_cast<int>(x * 0.5f), static_cast<int>(y * 0.5f),
            static_cast<int>((x + w) * 0.5f), static_cast<int>((y + h) * 0.5f)};
}

void CheckPanel(const Picture& pic) {
    // The panel, 840 x 1780, in the middle of the canvas; the model's view is 280 units
    // square, 24 below its top edge.
    const float left = (1080 - 840) / 2.0f;
    const float top = (1920 - 1780) / 2.0f;
    const Box view = Canvas(left + 280, top + 24, 280, 280);
    const Rgb background = FromUnit(0.13f, 0.18f, 0.24f);
    const int inner = (view.x1 - view.x0) / 4;
    const int centreBackground =
        pic.Count(view.x0 + inner, view.y0 + inner, view.x1 - inner, view.y1 - inner,
                  [&](Rgb c) { return c.Near(background, 6); });
    const int centreArea = (view.x1 - view.x0 - 2 * inner) * (view.y1 - view.y0 - 2 * inner);
    const int viewBackground = pic.Count(view.x0 + 4, view.y0 + 4, view.x1 - 4, view.y1 - 4,
                                         [&](Rgb c) { return c.Near(background, 6); });
    Report(viewBackground > centreArea / 2, "the model view is drawn (its background shows)");
    // The model is drawn at its unit's size, so a small phage covers only some hundred
    // pixels of the view; an empty view has none but its own background.
    const int viewArea = (view.x1 - view.x0 - 8) * (view.y1 - view.y0 - 8);
    Report(viewArea - viewBackground >= 50 && centreBackground < centreArea,
           "the picked unit's model shows in its view (" +
               std::to_string(viewArea - viewBackground) + " model pixels, " +
               std::to_string(centreArea - centreBackground) + " in the middle)");

    // Twenty rows of 58 units from 324 below the panel's top; titles from 30, values
    // from 340 across the panel.
    int rowsWithText = 0;
    for (int i = 0; i < 20; ++i) {
        const float y = top + 324 + 58.0f * i;
        const Box title = Canvas(left + 30, y, 300, 54);
        const Box value = Canvas(left + 340, y, 200, 54);
        auto bright = [](Rgb c) { return c.Luma() > 140; };
        const int t = pic.Count(title.x0, title.y0, title.x1, title.y1, bright);
        const int v = pic.Count(value.x0, value.y0, value.x1, value.y1,
                                [](Rgb c) { return c.Luma() > 140 || c.Luma() < 30; });
        if (t > 12 && v > 12) ++rowsWithText;
    }
    Report(rowsWithText == 20, "every row has a title and a value (" +
                                   std::to_string(rowsWithText) + " of 20)");
}

void CheckGraph(const Picture& pic) {
    // The graph panel, 860 x 720, in the middle; its plot is 800 x 400, 30 in and 110 down.
    const float left = (1080 - 860) / 2.0f;
    const float top = (1920 - 720) / 2.0f;
    const Box plot = Canvas(left + 30, top + 110, 800, 400);
    const Rgb background = FromUnit(0.1f, 0.13f, 0.18f);
    Report(pic.Count(plot.x0, plot.y0, plot.x1, plot.y1,
                     [&](Rgb c) { return c.Near(background, 6); }) >
               (plot.x1 - plot.x0) * (plot.y1 - plot.y0) / 2,
           "the plot is drawn");
    const struct {
        const char* name;
        Rgb colour;
    } designs[] = {{"coccus", FromUnit(0.835f, 0.369f, 0.0f)},
                   {"phage", FromUnit(0.337f, 0.706f, 0.914f)},
                   {"puffball", FromUnit(0.941f, 0.894f, 0.259f)},
                   {"amoeba", FromUnit(0.0f, 0.447f, 0.698f)}};
    for (const auto& d : designs) {
        const int n = pic.Count(plot.x0, plot.y0, plot.x1, plot.y1,
                                [&](Rgb c) { return c.Near(d.colour, 24); });
        // Lines of designs with the same count lie on each other; a few pixels of each show.
        Report(n >= 4, std::string("the graph has a line in ") + d.name + "'s colour (" +
                            std::to_string(n) + " pixels)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PANEL.png GRAPH.png\n", argv[0]);
        return 2;
    }
    Picture panel;
    Picture graph;
    if (!panel.Load(argv[1]) || !graph.Load(argv[2])) {
        std::fprintf(stderr, "cannot read the screenshots\n");
        return 1;
    }
    if (panel.width != 540 || panel.height != 960 || graph.width != 540 || graph.height != 960) {
        std::fprintf(stderr, "expected 540 x 960 screenshots\n");
        return 1;
    }
    CheckPanel(panel);
    CheckGraph(graph);
    stbi_image_free(panel.data);
    stbi_image_free(graph.data);
    return failures == 0 ? 0 : 1;
}
