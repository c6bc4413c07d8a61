#pragma once
// What the real-window journeys' checkers share: a screenshot read as pixels from the
// bottom-left (as the game measures), the "ui NAME x y w h|text" lines the UI script's
// `print` writes, a report line per check, and how much of a rectangle is drawn on.
// Each checker is one program, so the PNG reader's code lives here.

#include <cstdio>
#include <cstdlib>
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

namespace journey {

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
inline std::map<std::string, std::vector<Seen>> ReadLog(const std::string& path) {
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

inline int failures = 0;

inline void Report(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

inline int Diff(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Share of the rectangle's pixels that differ clearly from its corner colour (the card's
// or the button's own background): a model, or text, is drawn there.
inline double Drawn(const Picture& pic, const Seen& r) {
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

}  // namespace journey
