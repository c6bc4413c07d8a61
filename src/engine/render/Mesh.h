#pragma once
// Triangle geometry shared by mesh renderers. Plain CPU data; the desktop backend uploads
// it to the GPU the first time it is drawn and again whenever its revision changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace petri::engine {

/// One vertex: position and normal in the mesh's local space, texture coordinate in 0..1
/// ((0, 0) is the texture's lower-left corner).
struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

/// A range of the index list drawn with one material of a renderer.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Indexed triangles (counter-clockwise seen from outside, normals pointing out). Meshes
/// are usually made by MeshFactory and shared through std::shared_ptr<const Mesh>.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& GetName() const { return name; }
    /// Process-unique id; the backend keys its GPU buffers by it.
    std::uint64_t Id() const { return id; }
    /// Grows each time MarkChanged is called, so uploaded copies know they are stale.
    std::uint64_t Revision() const { return revision; }

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Ranges drawn with a renderer's first, second, ... material. Empty means one range
    /// covering every index.
    std::vector<SubMesh> subMeshes;

    /// Call after editing vertices or indices: recomputes the bounds, bumps the revision.
    void MarkChanged();
    /// Number of ranges (at least 1 when the mesh has indices).
    std::size_t SubMeshCount() const;
    /// The range `i`, clamped to the last one; the whole mesh when none were set.
    SubMesh GetSubMesh(std::size_t i) const;
    std::size_t TriangleCount() const { return indices.size() / 3; }

    /// Local-space bounding box (both zero for an empty mesh).
    const Vec3& BoundsMin() const { return boundsMin; }
    const Vec3& BoundsMax() const { return boundsMax; }
    /// Radius of a sphere about the local origin enclosing every vertex.
    float BoundingRadius() const { return boundingRadius; }

    /// Appends another mesh's triangles, transformed by `m`, as one more sub-mesh.
    void Append(const Mesh& other, const Mat4& m = Mat4(1.0f));

    /// The same shape with fewer triangles, for a renderer to draw in its place where the
    /// mesh covers only a few pixels; null when there is none. MeshFactory links its
    /// shapes this way (the lighter one may have a lighter one in turn).
    std::shared_ptr<const Mesh> coarser;
    /// True for a card that a renderer turns to face the camera and shades as the round
    /// body its model matrix describes (a sphere of diameter 1 in model units, stretched
    /// and turned as the matrix says): a few pixels of ellipsoid for four vertices.
    bool impostor = false;
    /// Radius of the sphere about the local origin that this mesh is (MeshFactory's
    /// spheres); 0 for any other shape. Drawn only a few pixels across, such a ball looks
    /// the same as an impostor card shading it, for a tiny share of the vertices.
    float ballRadius = 0.0f;

private:
    std::string name;
    std::uint64_t id;
    std::uint64_t revision = 1;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    float boundingRadius = 0.0f;
};

}  // namespace petri::engine
