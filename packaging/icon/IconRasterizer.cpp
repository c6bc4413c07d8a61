/*
 * Turns a draw list into icon pixels on the CPU. Draw sends the opaque items and then the blended
 * ones through the same triangle loop, which projects, culls, depth-tests and shades one sample at
 * a time. The results gather in a colour and a depth buffer of side × side samples, and Pixels
 * averages these down to the final picture. Only the constructor clears the buffers, so a second
 * Draw adds to the first; use a new object for a fresh picture.
 */
#include "IconRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Material.h"

namespace petri::packaging {

using engine::Color;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// A vertex after the view: picture position in samples (y down), depth in -1..1, and the
// world values interpolated across the triangle.
struct Projected {
    float x, y, z, invW;
    Vec3 world;
    Vec3 normal;
};

// Gives twice the signed area of the triangle a, b, (px, py); the sign tells on which side of the
// edge the point lies. Divided by the same measure of the whole triangle it becomes the weight of
// the vertex opposite the edge.
float Edge(const Projected& a, const Projected& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

// The initialisers read members set before them (side needs size and samples, the buffers need
// side), so the declaration order in the class must stay as it is. Infinite depth lets the first
// opaque sample win.
IconRasterizer::IconRasterizer(int size_, int samples_)
    : size(std::max(size_, 1)),
      samples(std::max(samples_, 1)),
      side(size * samples),
      color(static_cast<std::size_t>(side) * side, Vec4(0.0f)),
      depth(static_cast<std::size_t>(side) * side, std::numeric_limits<float>::infinity()) {}

void IconRasterizer::Draw(const engine::DrawList& list, const View& view) {
    for (const engine::DrawItem& item : list.Opaque()) DrawItem(item, view, false);
    for (const engine::DrawItem& item : list.Blended()) DrawItem(item, view, true);
}

// toEye must have unit length, or the half vector used for the highlight leans towards one side.
// The highlight is added after the base colour is multiplied in, so it stays white on any body.
Vec3 IconRasterizer::Shade(const Color& base, const Vec3& normal, const Vec3& toEye,
                           const View& view) const {
    const Vec3 n = engine::SafeNormalize(normal);
    Vec3 light(view.ambient.r, view.ambient.g, view.ambient.b);
    float highlight = 0.0f;
    for (const DirectionalLight& l : view.lights) {
        const Vec3 towardsLight = -engine::SafeNormalize(l.direction);
        light += Vec3(l.color.r, l.color.g, l.color.b) * std::max(glm::dot(n, towardsLight), 0.0f);
        const Vec3 half = engine::SafeNormalize(towardsLight + toEye);
        highlight += 0.3f * std::pow(std::max(glm::dot(n, half), 0.0f), 24.0f);
    }
    const Vec3 rgb = Vec3(base.r, base.g, base.b) * light + Vec3(highlight);
    return glm::clamp(rgb, Vec3(0.0f), Vec3(1.0f));
}

void IconRasterizer::DrawItem(const engine::DrawItem& item, const View& view, bool blended) {
    if (!item.mesh || !item.material) return;
    const engine::Mesh& mesh = *item.mesh;
    const Color base = item.material->GetColor();
    // The inverse transpose keeps normals perpendicular to the surface when the model is scaled
    // unevenly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    const Mat4 mvp = view.viewProjection * item.model;
    const std::uint32_t end =
        std::min<std::uint32_t>(item.range.firstIndex + item.range.indexCount,
                                static_cast<std::uint32_t>(mesh.indices.size()));

    // The bound i + 2 < end drops an incomplete triangle at the end of the range.
    for (std::uint32_t i = item.range.firstIndex; i + 2 < end; i += 3) {
        Projected p[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            const engine::Vertex& v = mesh.vertices[mesh.indices[i + k]];
            const Vec4 clip = mvp * Vec4(v.position, 1.0f);
            if (clip.w <= 1e-5f) behind = true;
            const float invW = 1.0f / clip.w;
            p[k].x = (clip.x * invW * 0.5f + 0.5f) * static_cast<float>(side);
            p[k].y = (0.5f - clip.y * invW * 0.5f) * static_cast<float>(side);
            p[k].z = clip.z * invW;
            p[k].invW = invW;
            p[k].world = Vec3(item.model * Vec4(v.position, 1.0f));
            p[k].normal = normalMatrix * v.normal;
        }
        // A triangle with any corner at or behind the eye is dropped whole, not clipped, because
        // its divided coordinates would be meaningless.
        if (behind) continue;
        // Triangles wind counter-clockwise seen from outside: skip those facing away.
        const Vec3 face = glm::cross(p[1].world - p[0].world, p[2].world - p[0].world);
        // Facing is decided in world space, so the downward y of the picture does not affect it.
        if (glm::dot(face, view.eye - p[0].world) <= 0.0f) continue;

        const float area = Edge(p[0], p[1], p[2].x, p[2].y);
        if (std::fabs(area) < 1e-12f) continue;
        // The box is clamped to the picture; a triangle wholly outside gets an empty range and
        // draws nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // Dividing by the signed area makes inside weights positive for either screen
                // winding.
                const float w0 = Edge(p[1], p[2], px, py) / area;
                const float w1 = Edge(p[2], p[0], px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                if (z < -1.0f || z > 1.0f) continue;
                const std::size_t s = static_cast<std::size_t>(y) * side + x;
                // Opaque samples must be strictly nearer, so the first one drawn wins a tie.
                // Blended samples pass at equal depth and never write depth, so layers behind one
                // another all contribute.
                if (blended ? z > depth[s] : z >= depth[s]) continue;

                // World values are interpolated in perspective.
                const float q0 = w0 * p[0].invW, q1 = w1 * p[1].invW, q2 = w2 * p[2].invW;
                // Weights scaled by 1/w undo the foreshortening: halfway on screen between corners
                // with w = 1 and w = 3, q0 = 0.5 and q1 = 0.167, so the near corner counts for
                // 75%.
                const float q = q0 + q1 + q2;
                const Vec3 world = (p[0].world * q0 + p[1].world * q1 + p[2].world * q2) / q;
                const Vec3 normal = (p[0].normal * q0 + p[1].normal * q1 + p[2].normal * q2) / q;
                const Vec3 rgb = Shade(base, normal, engine::SafeNormalize(view.eye - world), view);
                if (blended) {
                    const float a = std::clamp(base.a, 0.0f, 1.0f);
                    color[s] = Vec4(rgb * a, a) + color[s] * (1.0f - a);
                } else {
                    depth[s] = z;
                    color[s] = Vec4(rgb, 1.0f);
                }
            }
        }
    }
}

std::vector<std::uint8_t> IconRasterizer::Pixels() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    const float weight = 1.0f / static_cast<float>(samples * samples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec4 sum(0.0f);
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    sum += color[static_cast<std::size_t>(y * samples + sy) * side + x * samples + sx];
            sum *= weight;
            // Dividing by the averaged alpha takes the premultiplication out again. With 4 of 16
            // samples pure red, the sum is (0.25, 0, 0, 0.25), which gives full red with alpha 64
            // and no dark fringe.
            const Vec3 rgb = sum.w > 0.0f ? Vec3(sum) / sum.w : Vec3(0.0f);
            const Vec4 straight(glm::clamp(rgb, Vec3(0.0f), Vec3(1.0f)), std::clamp(sum.w, 0.0f, 1.0f));
            std::uint8_t* px = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 4; ++c)
                px[c] = static_cast<std::uint8_t>(std::lround(straight[c] * 255.0f));
        }
    }
    return out;
}

}  // namespace petri::packaging
