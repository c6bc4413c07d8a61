#include "engine/render/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace petri::engine {

namespace {
// Browsers report odd ratios while zooming out; below this a canvas is mostly blur.
constexpr double kLowestDeviceRatio = 0.5;
}  // namespace

double PixelRatioWithin(double cssWidth, double cssHeight, double deviceRatio,
                        std::size_t budget) {
    const double device = std::max(deviceRatio, kLowestDeviceRatio);
    const double area = std::max(cssWidth, 1.0) * std::max(cssHeight, 1.0);
    if (budget == 0 || area * device * device <= static_cast<double>(budget)) return device;
    const double within = std::sqrt(static_cast<double>(budget) / area);
    return std::max(within, std::min(device, 1.0));
}

PixelSize CanvasPixels(double cssWidth, double cssHeight, double ratio) {
    // The small lift keeps an exact product (390 x 3.0) from landing a pixel short.
    const auto side = [ratio](double css) {
        return std::max(1, static_cast<int>(std::floor(css * ratio + 1e-6)));
    };
    return {side(cssWidth), side(cssHeight)};
}

}  // namespace petri::engine
