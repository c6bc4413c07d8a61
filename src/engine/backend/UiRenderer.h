#pragma once
// Draws the UI draw list: shapes, filled bars, render-texture images and text.

#include "engine/backend/Gl.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/FontLibrary.h"
#include "engine/backend/GlProgram.h"
#include "engine/ui/UiDrawList.h"

namespace petri::engine::backend {

class GpuResources;

/// Draws the items of one canvas into the bound framebuffer. Text is laid out by the
/// FontLibrary and each line becomes a texture, cached by its text, face and pixel
/// size; entries unused for a while are dropped by Trim.
class UiRenderer {
public:
    UiRenderer(FontLibrary& fonts, GpuResources& resources);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init();
    /// Draws the items [begin, end) onto a target of `width` × `height` pixels (already
    /// bound), in order.
    void Draw(const UiDrawItem* begin, const UiDrawItem* end, int width, int height,
              std::uint64_t frame);
    /// Frees text textures not drawn in the last `frames` frames.
    void Trim(std::uint64_t frame, std::uint64_t frames);
    std::size_t CachedTextCount() const { return texts.size(); }

private:
    struct LineTexture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    struct CachedText {
        std::vector<LineTexture> lines;
        std::vector<std::string> lineText;
        TTF_Font* font = nullptr;
        int lineSkip = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    void Quad(const std::array<Vec2, 4>& corners);
    void Quad(float x0, float y0, float x1, float y1);
    void DrawImage(const UiDrawItem& item);
    void DrawRawImage(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item, std::uint64_t frame);
    CachedText& TextFor(const UiDrawItem& item, int pixelSize, float maxWidth, std::uint64_t frame);

    FontLibrary& fonts;
    GpuResources& resources;
    GlProgram program;
    GLuint vao = 0;
    GLuint vbo = 0;
    std::unordered_map<std::string, CachedText> texts;
};

}  // namespace petri::engine::backend
