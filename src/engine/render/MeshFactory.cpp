/*
 * Builds primitive shapes on the CPU and shares each one through a process-wide cache keyed by
 * shape and dimensions. A public call for a round shape clamps its arguments, gets the full mesh
 * from its ...Mesh partner, then links a lighter version made by calling itself with smaller
 * counts, until the counts stop shrinking. LevelOfDetail walks that chain when an item is small on
 * screen. Spheres, capsules, cylinders and whips are profiles revolved by Lathe, while the other
 * shapes write their vertices directly. Callers receive const meshes because the same object may
 * be in use elsewhere.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "engine/render/RenderResources.h"

namespace petri::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Key = std::tuple<int, float, float, float, int, int>;

// Created on first use, so a shape can be requested during static initialisation. Each distinct
// key keeps its mesh alive until ClearCache. Floats are compared exactly, so sizes that differ by
// a rounding error become separate entries.
std::map<Key, std::shared_ptr<const Mesh>>& Cache() {
    static std::map<Key, std::shared_ptr<const Mesh>> cache;
    return cache;
}

// Runs `make` only on a miss. The first number of the key tells shapes apart, so a new shape needs
// a number no other uses; with a shared one, equal dimensions would return the wrong mesh.
template <class Make>
std::shared_ptr<const Mesh> Cached(const Key& key, Make make) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto mesh = std::make_shared<Mesh>(make());
    // The builders fill the vectors without computing bounds, so this call is what gives the
    // cached mesh its box and the radius LevelOfDetail reads.
    mesh->MarkChanged();
    std::shared_ptr<const Mesh> shared = mesh;
    cache.emplace(key, shared);
    return shared;
}

// Links a lighter version of a freshly made shape to it (once; shapes are shared, and
// the link is part of making the shape).
std::shared_ptr<const Mesh> WithCoarser(std::shared_ptr<const Mesh> mesh, bool lighterExists,
                                        const std::function<std::shared_ptr<const Mesh>()>& make) {
    // The cast is valid because Cached creates the object as a non-const Mesh. A repeated request
    // finds the link in place and skips `make`, so the chain is built once. The lighter mesh is
    // owned by this one and outlives a cleared cache as long as this one does.
    if (lighterExists && !mesh->coarser) const_cast<Mesh&>(*mesh).coarser = make();
    return mesh;
}

// One point of a profile revolved around the Y axis: distance from the axis, height,
// and the outward normal in the (radial, up) plane.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalUp;
    // Texture share measured from the top of the profile, 0 to 1; Lathe flips it when storing.
    float v;
};

// Revolves a profile given from top to bottom. Walking down the outside of the profile
// and around the axis with increasing angle gives outward-facing triangles.
Mesh Lathe(const std::string& name, const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh(name);
    // One column more than there are segments: the last lies on the first in space but has u = 1
    // instead of 0, so a texture runs once around without being squeezed backwards into the final
    // segment.
    const int columns = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float phi = u * 2.0f * kPi;
            // Minus sine makes growing angles turn from +X towards -Z. At angle 0, a step down the
            // profile crossed with a step around the axis points along +X, which is outward.
            Vec3 radial(std::cos(phi), 0.0f, -std::sin(phi));
            Vertex v;
            v.position = radial * p.radius + Vec3(0.0f, p.y, 0.0f);
            v.normal = SafeNormalize(radial * p.normalRadial + Vec3(0.0f, p.normalUp, 0.0f));
            v.uv = Vec2(u, 1.0f - p.v);  // v grows upwards, as GL textures do
            mesh.vertices.push_back(v);
        }
    }
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        // Rows where both ends sit on the axis have no area.
        if (profile[k].radius <= 0.0f && profile[k + 1].radius <= 0.0f) continue;
        for (int j = 0; j < segments; ++j) {
            auto a = static_cast<std::uint32_t>(k * columns + j);
            auto b = static_cast<std::uint32_t>((k + 1) * columns + j);
            std::uint32_t c = a + 1;
            std::uint32_t d = b + 1;
            // A row on the axis collapses to one point, so the triangle having two corners there
            // is dropped. A sphere of 24 segments and 16 rings therefore has 2 * 24 * 15 = 720
            // triangles, its first and last bands giving 24 each.
            if (profile[k].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (profile[k + 1].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {c, b, d});
        }
    }
    return mesh;
}

// Gives each triangle three vertices of its own, since a shared vertex could hold only one normal
// and the facets would shade smoothly.
void AddFlatTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = SafeNormalize(glm::cross(b - a, c - a));
    // Convex shapes around the origin: make every face point away from the centre.
    if (glm::dot(n, a + b + c) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec3& p : {a, b, c}) {
        Vec3 d = SafeNormalize(p);
        float u = 0.5f + std::atan2(-d.z, d.x) / (2.0f * kPi);
        // Rounding can leave a unit vector's y just above 1, where asin returns NaN; the clamp
        // prevents that. A point on +X maps to (0.5, 0.5).
        float v = 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi;
        mesh.vertices.push_back({p, n, Vec2(u, v)});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

std::shared_ptr<const Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    // Clamping comes before the cache lookup, so requests below the minimum share the mesh of the
    // minimum.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Halves the count but does not go below 6 segments and 4 rings, or below the request if that
    // is already smaller. 24 by 16 leads to 12 by 8, then 6 by 4, where both results equal their
    // inputs and the recursion ends.
    const int lightSegments = std::max(std::min(segments, 6), segments / 2);
    const int lightRings = std::max(std::min(rings, 4), rings / 2);
    return WithCoarser(SphereMesh(radius, segments, rings),
                       lightSegments < segments || lightRings < rings,
                       [&] { return Sphere(radius, lightSegments, lightRings); });
}

std::shared_ptr<const Mesh> MeshFactory::SphereMesh(float radius, int segments, int rings) {
    return Cached({0, radius, 0, 0, segments, rings}, [&] {
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            float v = static_cast<float>(i) / static_cast<float>(rings);
            float theta = v * kPi;
            // The sine of a rounded pi is not exactly 0. Forcing it at both ends puts the pole
            // rows on the axis, so the ball closes to a point.
            float s = i == 0 || i == rings ? 0.0f : std::sin(theta);
            profile.push_back({radius * s, radius * std::cos(theta), s, std::cos(theta), v});
        }
        Mesh mesh = Lathe("Sphere", profile, segments);
        // Marks the mesh as a true ball, which lets LevelOfDetail replace it with the impostor
        // card. Shapes that leave this at 0 are never replaced that way.
        mesh.ballRadius = radius;
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::Capsule(float radius, float height, int segments,
                                                 int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // A height below the diameter would put the upper cap's centre beneath the lower one's and
    // make the caps overlap; at exactly 2 * radius the capsule is a ball.
    height = std::max(height, 2.0f * radius);
    const int lightSegments = std::max(std::min(segments, 6), segments / 2);
    // Rings are counted per cap and may fall to 1, a plain cone: 16 segments and 8 rings step to 8
    // by 4, 6 by 2 and 6 by 1.
    const int lightRings = std::max(1, rings / 2);
    return WithCoarser(CapsuleMesh(radius, height, segments, rings),
                       lightSegments < segments || lightRings < rings,
                       [&] { return Capsule(radius, height, lightSegments, lightRings); });
}

std::shared_ptr<const Mesh> MeshFactory::CapsuleMesh(float radius, float height, int segments,
                                                     int rings) {
    return Cached({1, radius, height, 0, segments, rings}, [&] {
        const float half = height * 0.5f - radius;  // centre height of each cap
        std::vector<ProfilePoint> profile;
        const float total = height;
        auto push = [&](float theta, float centre) {
            // The last angle is a rounded pi, so its tiny sine is snapped to 0 to place the bottom
            // row on the axis.
            float s = std::sin(theta);
            if (std::abs(s) < 1e-6f) s = 0.0f;
            float y = centre + radius * std::cos(theta);
            // v follows height, not arc length. With radius 0.5 and height 2 the cap centres lie
            // at y = 0.5 and -0.5, and the rows at the equators get v = 0.25 and 0.75.
            profile.push_back({radius * s, y, s, std::cos(theta), (total * 0.5f - y) / total});
        };
        // Each cap writes its own equator row. The band between the two rows, which Lathe fills
        // like any other, is the straight wall.
        for (int i = 0; i <= rings; ++i)
            push(0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings), half);
        for (int i = 0; i <= rings; ++i)
            push(0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings),
                 -half);
        return Lathe("Capsule", profile, segments);
    });
}

std::shared_ptr<const Mesh> MeshFactory::Torus(float majorRadius, float minorRadius, int segments,
                                               int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // Keeps at least 8 segments and 4 sides when the request has them, so the hole stays
    // recognisable: 32 by 16 goes to 16 by 8, then 8 by 4.
    const int lightSegments = std::max(std::min(segments, 8), segments / 2);
    const int lightSides = std::max(std::min(sides, 4), sides / 2);
    return WithCoarser(TorusMesh(majorRadius, minorRadius, segments, sides),
                       lightSegments < segments || lightSides < sides,
                       [&] { return Torus(majorRadius, minorRadius, lightSegments, lightSides); });
}

std::shared_ptr<const Mesh> MeshFactory::TorusMesh(float majorRadius, float minorRadius,
                                                   int segments, int sides) {
    return Cached({2, majorRadius, minorRadius, 0, segments, sides}, [&] {
        Mesh mesh("Torus");
        const int columns = segments + 1;
        // Both directions repeat their first line of vertices at the end, so u and v each reach 1.
        // With radii 1 and 0.25, row 0 lies 1.25 from the axis and the row half way round lies
        // 0.75 from it.
        for (int k = 0; k <= sides; ++k) {
            float v = static_cast<float>(k) / static_cast<float>(sides);
            // Decreasing tube angle walks down the outer wall first, as in Lathe.
            float theta = -v * 2.0f * kPi;
            for (int j = 0; j <= segments; ++j) {
                float u = static_cast<float>(j) / static_cast<float>(segments);
                float phi = u * 2.0f * kPi;
                Vec3 radial(std::cos(phi), 0.0f, -std::sin(phi));
                Vec3 n = radial * std::cos(theta) + Vec3(0.0f, std::sin(theta), 0.0f);
                mesh.vertices.push_back({radial * majorRadius + n * minorRadius, n, Vec2(u, v)});
            }
        }
        for (int k = 0; k < sides; ++k) {
            for (int j = 0; j < segments; ++j) {
                auto a = static_cast<std::uint32_t>(k * columns + j);
                auto b = static_cast<std::uint32_t>((k + 1) * columns + j);
                // No row touches the axis, so every cell gives two triangles, 2 * segments * sides
                // in total.
                mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // Thin rods (flagella, legs, stalks) are most of a crowd's triangles and show as
    // lines when small: their chain goes down to three sides.
    const int lightSegments = std::max(3, segments / 2);
    return WithCoarser(CylinderMesh(radius, height, segments), lightSegments < segments,
                       [&] { return Cylinder(radius, height, lightSegments); });
}

std::shared_ptr<const Mesh> MeshFactory::CylinderMesh(float radius, float height, int segments) {
    return Cached({3, radius, height, 0, segments, 0}, [&] {
        const float h = height * 0.5f;
        // Each rim appears twice, once with the cap's normal and once with the wall's, which keeps
        // the edge sharp. The band between the two copies has no height and covers nothing. Caps
        // take the outer fifths of v and the wall the middle three.
        std::vector<ProfilePoint> profile = {
            {0.0f, h, 0.0f, 1.0f, 0.0f},     {radius, h, 0.0f, 1.0f, 0.2f},
            {radius, h, 1.0f, 0.0f, 0.2f},   {radius, -h, 1.0f, 0.0f, 0.8f},
            {radius, -h, 0.0f, -1.0f, 0.8f}, {0.0f, -h, 0.0f, -1.0f, 1.0f},
        };
        return Lathe("Cylinder", profile, segments);
    });
}

std::shared_ptr<const Mesh> MeshFactory::Whip(float radius, float length, int segments, int rings,
                                              float tipShare) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Just the sides around get fewer. Rings stay the same at every step, so a lighter whip has
    // the same cross-sections along its length to bend at.
    const int lightSegments = std::max(3, segments / 2);
    return WithCoarser(WhipMesh(radius, length, segments, rings, tipShare),
                       lightSegments < segments,
                       [&] { return Whip(radius, length, lightSegments, rings, tipShare); });
}

std::shared_ptr<const Mesh> MeshFactory::WhipMesh(float radius, float length, int segments,
                                                  int rings, float tipShare) {
    return Cached({9, radius, length, tipShare, segments, rings}, [&] {
        // From the tip down to the base, as the lathe wants; the profile's v is measured
        // from the top, so 1 - v, the mesh's own v, is the share from the base.
        std::vector<ProfilePoint> profile;
        // Closes the tip. With a tipShare of 0 the next row is on the axis too, and Lathe skips
        // the band between them.
        profile.push_back({0.0f, length, 0.0f, 1.0f, 0.0f});
        for (int k = rings; k >= 0; --k) {
            const float s = static_cast<float>(k) / static_cast<float>(rings);
            // Tapers linearly from the full radius at the base, y = 0, to radius * tipShare at y =
            // length. Radius 0.1 with a share of 0.2 is 0.06 half way up.
            const float r = radius * (1.0f - (1.0f - tipShare) * s);
            profile.push_back({r, length * s, 1.0f, 0.0f, 1.0f - s});
        }
        profile.push_back({0.0f, 0.0f, 0.0f, -1.0f, 1.0f});
        return Lathe("Whip", profile, segments);
    });
}

std::shared_ptr<const Mesh> MeshFactory::Icosahedron(float radius, int subdivisions) {
    // Every level multiplies the 20 faces by four, so the cap of 4 limits the mesh to 5120
    // triangles, or 15360 vertices since none are shared. The lighter chain removes one level at a
    // time down to the plain 20 faces.
    subdivisions = std::clamp(subdivisions, 0, 4);
    return WithCoarser(IcosahedronMesh(radius, subdivisions), subdivisions > 0,
                       [&] { return Icosahedron(radius, subdivisions - 1); });
}

std::shared_ptr<const Mesh> MeshFactory::IcosahedronMesh(float radius, int subdivisions) {
    return Cached({4, radius, 0, 0, subdivisions, 0}, [&] {
        // The golden ratio: the twelve points below are the corners of three rectangles with sides
        // 2 and 2t, one in each coordinate plane, which makes all edges equally long.
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<Vec3, 12> p = {Vec3(-1, t, 0), Vec3(1, t, 0), Vec3(-1, -t, 0), Vec3(1, -t, 0),
                                  Vec3(0, -1, t), Vec3(0, 1, t), Vec3(0, -1, -t), Vec3(0, 1, -t),
                                  Vec3(t, 0, -1), Vec3(t, 0, 1), Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
        for (Vec3& v : p) v = glm::normalize(v) * radius;
        static constexpr int kFaces[20][3] = {
            {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
            {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
        std::vector<std::array<Vec3, 3>> faces;
        for (const auto& f : kFaces) faces.push_back({p[f[0]], p[f[1]], p[f[2]]});
        for (int s = 0; s < subdivisions; ++s) {
            std::vector<std::array<Vec3, 3>> next;
            for (const auto& f : faces) {
                // Normalising pushes the midpoint of the edge out to the sphere. The neighbouring
                // face adds the same two corners and gets the same point, so no gap opens along
                // the edge.
                Vec3 ab = glm::normalize(f[0] + f[1]) * radius;
                Vec3 bc = glm::normalize(f[1] + f[2]) * radius;
                Vec3 ca = glm::normalize(f[2] + f[0]) * radius;
                // Three corner triangles and the middle one, each listed in the parent's winding
                // order.
                next.push_back({f[0], ab, ca});
                next.push_back({f[1], bc, ab});
                next.push_back({f[2], ca, bc});
                next.push_back({ab, bc, ca});
            }
            faces = std::move(next);
        }
        Mesh mesh("Icosahedron");
        for (const auto& f : faces) AddFlatTriangle(mesh, f[0], f[1], f[2]);
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::Box(const Vec3& size) {
    return Cached({5, size.x, size.y, size.z, 0, 0}, [&] {
        Mesh mesh("Box");
        const Vec3 h = size * 0.5f;
        // Each face: outward normal n and in-plane axes u, v with cross(u, v) == n.
        const std::array<std::array<Vec3, 3>, 6> faces = {{
            {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
            {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
            {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
            {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
            {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
            {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
        }};
        for (const auto& [n, u, v] : faces) {
            auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& c : corners) {
                // Multiplies per component, so one unit cube serves every size. For size (2, 4, 6)
                // the first corner of the +X face is (1, -1, 1) times (1, 2, 3), that is (1, -2,
                // 3).
                Vec3 p = (n + u * c.x + v * c.y) * h;
                mesh.vertices.push_back({p, n, Vec2(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f)});
            }
            // The corners run counter-clockwise about n because cross(u, v) equals n. Swapping a
            // face's axes would turn it inside out.
            mesh.indices.insert(mesh.indices.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::Quad(float width, float height) {
    return Cached({6, width, height, 0, 0, 0}, [&] {
        Mesh mesh("Quad");
        const float w = width * 0.5f;
        const float h = height * 0.5f;
        // The quad has one face only, towards -Z; its winding must agree with this normal.
        const Vec3 n(0, 0, -1);
        // Texture coordinates: (0, 0) at the lower-left corner, v upwards.
        mesh.vertices = {{Vec3(-w, -h, 0), n, Vec2(0, 0)},
                         {Vec3(w, -h, 0), n, Vec2(1, 0)},
                         {Vec3(w, h, 0), n, Vec2(1, 1)},
                         {Vec3(-w, h, 0), n, Vec2(0, 1)}};
        // Counter-clockwise seen from -Z.
        mesh.indices = {0, 2, 1, 0, 3, 2};
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::Plane(float size) {
    return Cached({7, size, 0, 0, 0, 0}, [&] {
        Mesh mesh("Plane");
        const float h = size * 0.5f;
        const Vec3 up(0, 1, 0);
        const Vec3 down(0, -1, 0);
        // The corners are stored twice because the two sides need opposite normals. Both copies
        // carry the same texture coordinates, so the underside shows the image mirrored.
        mesh.vertices = {{Vec3(-h, 0, -h), up, Vec2(0, 0)},   {Vec3(h, 0, -h), up, Vec2(1, 0)},
                         {Vec3(h, 0, h), up, Vec2(1, 1)},     {Vec3(-h, 0, h), up, Vec2(0, 1)},
                         {Vec3(-h, 0, -h), down, Vec2(0, 0)}, {Vec3(h, 0, -h), down, Vec2(1, 0)},
                         {Vec3(h, 0, h), down, Vec2(1, 1)},   {Vec3(-h, 0, h), down, Vec2(0, 1)}};
        // Counter-clockwise seen from +Y for the upper face, from -Y for the lower.
        mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
        return mesh;
    });
}

std::shared_ptr<const Mesh> MeshFactory::ImpostorCard() {
    return Cached({8, 0, 0, 0, 0, 0}, [] {
        Mesh mesh("ImpostorCard");
        // Quad adds its own cache entry while this one is still being made. That works because
        // inserting into a std::map leaves references to it valid, and Cached does not use its
        // iterator again.
        const auto quad = Quad(1.0f, 1.0f);
        // Copies the geometry instead of flagging the quad, which is shared: the flag would make
        // every plain 1 by 1 quad be drawn as a ball.
        mesh.vertices = quad->vertices;
        mesh.indices = quad->indices;
        mesh.impostor = true;
        return mesh;
    });
}

void MeshFactory::ClearCache() {
    // Releases only the cache's own shares; meshes held elsewhere stay alive. A later request
    // builds a new mesh with a new id, even for a shape that is still in use.
    Cache().clear();
    RenderResources::UnloadUnused();
}

}  // namespace petri::engine
