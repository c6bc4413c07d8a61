#pragma once
// How many pixels a frame is drawn at on a screen whose pixels are costly to fill (a
// browser drawing WebGL in software fills them one by one on the CPU).

#include <cstddef>

namespace petri::engine {

/// Pixels per CSS pixel for a canvas of `cssWidth` x `cssHeight` CSS pixels on a screen of
/// `deviceRatio` pixels per CSS pixel, so that the canvas has at most `budget` pixels (0:
/// no budget, the device's own ratio). Never below one pixel per CSS pixel (or the
/// device's ratio where that is less): below that, text blurs past reading.
double PixelRatioWithin(double cssWidth, double cssHeight, double deviceRatio,
                        std::size_t budget);

struct PixelSize {
    int width = 1;
    int height = 1;
};

/// The whole pixels of a canvas of `cssWidth` x `cssHeight` CSS pixels at `ratio` pixels
/// per CSS pixel: rounded down, so a canvas sized by PixelRatioWithin stays within its
/// budget; at least one pixel each way.
PixelSize CanvasPixels(double cssWidth, double cssHeight, double ratio);

}  // namespace petri::engine
