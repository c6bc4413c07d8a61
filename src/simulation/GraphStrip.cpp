/*
 * Builds a separate quad for each drawable pair of neighbouring points, four vertices and twelve
 * indices apiece, replacing whatever geometry the mesh held.
 */
#include "simulation/GraphStrip.h"

#include <cmath>
#include <cstdint>

#include "engine/render/Mesh.h"

namespace petri {

using engine::Vec2;
using engine::Vec3;

void BuildGraphStrip(engine::Mesh& mesh, const std::vector<Vec2>& points, Vec2 size, float width) {
    mesh.vertices.clear();
    mesh.indices.clear();
    const Vec2 origin = -size * 0.5f;
    // With size (4, 2) the origin is (-2, -1), so point (0.5, 1) lands at (0, 1).
    auto place = [&](Vec2 p) { return origin + p * size; };
    auto shown = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (!shown(points[i]) || !shown(points[i + 1])) continue;
        const Vec2 a = place(points[i]);
        const Vec2 b = place(points[i + 1]);
        Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Coinciding points give no direction, and the division below would yield unusable
        // vertices.
        if (len <= 1e-6f) continue;
        d /= len;
        // Each segment reaches half a width past its ends, so joints show no gaps. The
        // quads face both ways so no side is culled.
        const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f);
        const Vec2 e = d * (width * 0.5f);
        // Taken before the corners are pushed, so offsets 0 to 3 address this quad: the third one
        // drawn starts at 8.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const Vec2& v : {a - e + n, a - e - n, b + e - n, b + e + n}) {
            engine::Vertex vert;
            vert.position = Vec3(v, 0.0f);
            vert.normal = Vec3(0.0f, 0.0f, -1.0f);
            mesh.vertices.push_back(vert);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
            mesh.indices.push_back(base + k);
    }
    mesh.MarkChanged();
}

}  // namespace petri
