#pragma once
// An off-screen colour target that a camera draws into and a RawImage shows.

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace petri::engine {

/// A colour + depth target of a fixed pixel size. Owned through std::shared_ptr by the
/// cameras that draw into it and the images that show it. Headless it is only a size;
/// the desktop backend creates the GPU target the first time it is used.
class RenderTexture : public Object {
public:
    /// Sizes below 1 are raised to 1.
    RenderTexture(int width, int height)
        : width(width < 1 ? 1 : width), height(height < 1 ? 1 : height) {}
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }
    int Width() const { return width; }
    int Height() const { return height; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    /// Changes the size; the backend recreates its target before the next draw.
    void Resize(int w, int h) {
        width = w < 1 ? 1 : w;
        height = h < 1 ? 1 : h;
        ++revision;
    }
    /// Grows when the size changes.
    std::uint64_t Revision() const { return revision; }
    /// Frame number (Time::FrameCount) of the last time a camera drew into it; 0 = never.
    std::uint64_t lastDrawnFrame = 0;
    /// Backend-owned GPU resource id (0 when headless or not yet created).
    std::uint32_t backendId = 0;

private:
    int width;
    int height;
    std::uint64_t revision = 1;
};

}  // namespace petri::engine
