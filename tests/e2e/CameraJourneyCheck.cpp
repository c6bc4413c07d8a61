// Checks the camera journey (a 540 x 960 window): the whole dish's glass rim shows at the
// start and again after Home, but not while zoomed in; the unit tapped under the pointer
// was picked, and while it is followed it is drawn at the picture's centre.
//
// Usage: petri_camera_check HOME.png ZOOMED.png BACK.png JOURNEY.log

#include <cmath>
#include <fstream>
#include <sstream>

#include "JourneyShot.h"

namespace {

using journey::Picture;
using journey::Report;

// The rim's circle in the whole-dish view: the dish's centre is the window's, and the
// glass (radius 8.775 of a picture 2 x 18.84 high) sits 224 pixels out.
constexpr double kRimRadius = 224.0;
constexpr int kSamples = 120;

int Luma(const unsigned char* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

// Share of the circle's samples brighter than what lies just outside them: the glass
// against the dark around the dish (zoomed in, the floor lies on both sides).
double RimShown(const Picture& pic) {
    const double cx = pic.width * 0.5;
    const double cy = pic.height * 0.5;
    int bright = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / kSamples;
        int best = 0;
        // The brightest of a few pixels across the ring, against 20 px further out.
        for (double r = kRimRadius - 4; r <= kRimRadius + 4; r += 1.0)
            best = std::max(best, Luma(pic.At(static_cast<int>(cx + r * std::cos(a)),
                                              static_cast<int>(cy + r * std::sin(a)))));
        const int outside = Luma(pic.At(static_cast<int>(cx + (kRimRadius + 20) * std::cos(a)),
                                        static_cast<int>(cy + (kRimRadius + 20) * std::sin(a))));
        bright += best > outside + 40;
    }
    return static_cast<double>(bright) / kSamples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HOME.png ZOOMED.png BACK.png JOURNEY.log\n", argv[0]);
        return 2;
    }
    Picture home, zoomed, back;
    if (!home.Load(argv[1]) || !zoomed.Load(argv[2]) || !back.Load(argv[3])) {
        std::fprintf(stderr, "cannot read the pictures\n");
        return 2;
    }
    const double rimHome = RimShown(home);
    const double rimZoomed = RimShown(zoomed);
    const double rimBack = RimShown(back);
    Report(rimHome > 0.8, "the whole dish's rim shows at the start (" + std::to_string(rimHome) + ")");
    Report(rimZoomed < 0.3, "zoomed in, the rim is out of the picture (" + std::to_string(rimZoomed) + ")");
    Report(rimBack > 0.8, "after Home the whole dish shows again (" + std::to_string(rimBack) + ")");

    // "Select!" after the tap; then "unit tapped X Y" lines: the first right after the
    // pick, the rest while following.
    std::ifstream log(argv[4]);
    std::string line;
    bool picked = false;
    bool inDish = false;  // the library logs its own "Select!" before the dish opens
    std::vector<std::pair<double, double>> seen;
    while (std::getline(log, line)) {
        if (line.find("camera-zoomed.png") != std::string::npos) inDish = true;
        if (inDish && line.find("Select!") != std::string::npos) picked = true;
        if (line.rfind("unit tapped ", 0) == 0) {
            std::istringstream s(line.substr(12));
            double x = 0, y = 0;
            if (s >> x >> y) seen.emplace_back(x, y);
        }
    }
    Report(picked, "the tap under the pointer picked a unit");
    Report(seen.size() >= 5, "the tapped unit was on screen at each look (" +
                                 std::to_string(seen.size()) + " of 5)");
    double worst = 0.0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        worst = std::max(worst, std::hypot(seen[i].first - home.width * 0.5,
                                           seen[i].second - home.height * 0.5));
    Report(seen.size() >= 2 && worst <= 3.0,
           "followed for two seconds it stays at the centre (worst " + std::to_string(worst) +
               " px)");
    return journey::failures == 0 ? 0 : 1;
}
