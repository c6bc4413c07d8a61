#pragma once
// Draws the UI draw list: shapes, filled bars, render-texture images and text.

#include "engine/backend/Gl.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/FontLibrary.h"
#include "engine/backend/GlProgramFamily.h"
#include "engine/ui/UiDrawList.h"

namespace petri::engine::backend {

class GpuResources;

/// Draws the items of one canvas into the bound framebuffer. Text is laid out by the
/// FontLibrary and each line becomes a texture, cached by its text, face and pixel
/// size; entries unused for a while are dropped by Trim.
///
/// A range of items is drawn in two passes: the first lays out every quad with the
/// values its shader needs, the second uploads all their corners at once and draws.
/// Writing the one vertex buffer again before each quad would make a driver wait for
/// the quads before it (a software rasteriser flushes its whole scene each time).
class UiRenderer {
public:
    UiRenderer(FontLibrary& fonts, GpuResources& resources);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init();
    /// See GlProgramFamily::SetVariantsUsed.
    void SetShaderVariants(bool on) { program.SetVariantsUsed(on); }
    /// Opaque quads drawn without blending and the quads they cover left out (true), or
    /// every quad drawn blended (the same picture, for comparison).
    void SetLayerCuts(bool on) { layerCuts = on; }
    /// Draws the items [begin, end) onto a target of `width` × `height` pixels (already
    /// bound), in order.
    void Draw(const UiDrawItem* begin, const UiDrawItem* end, int width, int height,
              std::uint64_t frame);
    /// Frees text textures not drawn in the last `frames` frames.
    void Trim(std::uint64_t frame, std::uint64_t frames);
    std::size_t CachedTextCount() const { return texts.size(); }
    /// Frees every text texture, so each text is laid out and drawn again (a face changed).
    void DropTexts();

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

    /// What the shader reads for one quad; unused values keep their defaults.
    struct QuadLook {
        int mode = 0;  // 0 solid shape, 1 colour texture, 2 alpha texture (text)
        Color color;
        Vec2 size{0.0f};
        int shape = 0;
        float radius = 0.0f;
        int fill = 0;
        float fillAmount = 1.0f;
        Vec4 uvRect{0, 0, 1, 1};
        GLuint texture = 0;
        bool clipped = false;
        std::array<GLint, 4> scissor{};
        // Writes every pixel it covers with alpha 1 (a plain rectangle of a solid colour,
        // or an opaque render texture): drawn without blending, which gives the same pixels
        // for less work.
        bool opaque = false;
    };
    /// Where a quad draws, in target pixels: its corners' bounds cut to its scissor.
    struct QuadBounds {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        // The bounds are the quad itself (an upright rectangle), not just around it.
        bool exact = false;
        // A later opaque quad covers every pixel of this one: not drawn.
        bool hidden = false;
    };

    // First pass: each appends its quads (corners and look) to the range's list.
    void Quad(const std::array<Vec2, 4>& corners, const QuadLook& look);
    void Quad(float x0, float y0, float x1, float y1, const QuadLook& look);
    void DrawImage(const UiDrawItem& item, QuadLook look);
    void DrawRawImage(const UiDrawItem& item, QuadLook look);
    void DrawText(const UiDrawItem& item, QuadLook look, std::uint64_t frame);
    /// Marks the quads that a later opaque quad of the range covers entirely.
    void HideCovered(int width, int height);
    // Second pass: one upload, then the draws, each uniform set only when it changes.
    void Flush(int width, int height);
    CachedText& TextFor(const UiDrawItem& item, int pixelSize, float maxWidth, std::uint64_t frame);

    FontLibrary& fonts;
    GpuResources& resources;
    GlProgramFamily program;
    GLuint vao = 0;
    GLuint vbo = 0;
    std::unordered_map<std::string, CachedText> texts;
    // The range being drawn: four corners (x, y, u, v) per quad, and each quad's look.
    std::vector<float> vertices;
    std::vector<QuadLook> looks;
    std::vector<QuadBounds> bounds;
    bool layerCuts = true;
    // Scratch of HideCovered: the opaque quads large enough to hide others.
    std::vector<std::size_t> covers;
};

}  // namespace petri::engine::backend
