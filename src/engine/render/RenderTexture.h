#pragma once
// An off-screen colour target that a camera draws into and a RawImage shows.

#include <cstdint>

#include "engine/core/Object.h"

namespace petri::engine {

class RenderTexture : public Object {
public:
    RenderTexture(int width, int height) : width(width), height(height) {}
    int Width() const { return width; }
    int Height() const { return height; }
    /// Backend-owned GPU resource id (0 when headless or not yet created).
    std::uint32_t backendId = 0;

private:
    int width;
    int height;
};

}  // namespace petri::engine
