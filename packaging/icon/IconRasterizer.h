#pragma once
// A small software rasteriser for the application icons: draws what a camera sees (a
// DrawList) into an RGBA picture with a transparent background. It lets the build make
// the icons from the game's own body models with no display and no GPU.
//
// Shading follows the game's lit material (ambient plus directional lights), with a soft
// highlight so the model reads as round at small sizes. Each pixel averages a grid of
// samples, which smooths the silhouette against the transparent background.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace petri::packaging {

class IconRasterizer {
public:
    /// One directional light: the direction it travels in and its colour.
    struct DirectionalLight {
        engine::Vec3 direction{0.0f, 0.0f, 1.0f};
        engine::Color color = engine::Color::White();
    };
    /// The view the picture is taken from.
    struct View {
        engine::Mat4 viewProjection{1.0f};
        engine::Vec3 eye{0.0f};
        engine::Color ambient{0.3f, 0.3f, 0.3f, 1.0f};
        std::vector<DirectionalLight> lights;
    };

    /// A square picture of `size` pixels, each averaging samples × samples samples.
    IconRasterizer(int size, int samples);

    /// Draws the opaque items with a depth test, then the blended ones over them in the
    /// list's back-to-front order. Faces turned away from the eye are skipped.
    void Draw(const engine::DrawList& list, const View& view);

    /// The picture: size × size RGBA bytes, top row first, alpha not premultiplied.
    std::vector<std::uint8_t> Pixels() const;
    int Size() const { return size; }

private:
    void DrawItem(const engine::DrawItem& item, const View& view, bool blended);
    engine::Vec3 Shade(const engine::Color& base, const engine::Vec3& normal,
                       const engine::Vec3& toEye, const View& view) const;

    int size;
    int samples;
    int side;
    std::vector<engine::Vec4> color;  // premultiplied by alpha
    std::vector<float> depth;
};

}  // namespace petri::packaging
