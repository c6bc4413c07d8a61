/*
 * Keeps triangle data together with what is derived from it: bounds, radius, a revision and a
 * process-wide id. Edits to the public vectors take effect for readers of the bounds only after
 * MarkChanged, which assignment and Append call themselves.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace petri::engine {
namespace {
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

// Ids start at 1 and a copy draws a new one, so two meshes never share an id.
Mesh::Mesh(std::string name) : name(std::move(name)), id(NextMeshId()) {}

// The link to a coarser mesh is not copied: the new mesh starts without one.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      indices(other.indices),
      subMeshes(other.subMeshes),
      impostor(other.impostor),
      ballRadius(other.ballRadius),
      name(other.name),
      id(NextMeshId()),
      boundsMin(other.boundsMin),
      boundsMax(other.boundsMax),
      boundingRadius(other.boundingRadius) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices = other.vertices;
    indices = other.indices;
    subMeshes = other.subMeshes;
    name = other.name;
    impostor = other.impostor;
    ballRadius = other.ballRadius;
    // The id stays while the revision grows, which tells holders of uploaded data that it is
    // stale.
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() {
    ++revision;
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        boundingRadius = 0.0f;
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    float r2 = 0.0f;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
        // Compares squared lengths and takes one root at the end. The distance is from the origin,
        // not the box centre: a lone vertex at (3, 4, 0) gives 5.
        r2 = std::max(r2, glm::dot(v.position, v.position));
    }
    boundingRadius = std::sqrt(r2);
}

std::size_t Mesh::SubMeshCount() const {
    if (!subMeshes.empty()) return subMeshes.size();
    return indices.empty() ? 0 : 1;
}

SubMesh Mesh::GetSubMesh(std::size_t i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes[std::min(i, subMeshes.size() - 1)];
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
    // Turns the implicit whole-mesh range into a real one first. Appending 6 indices to 36 then
    // gives {0, 36} and {36, 6}; without it the first 36 would belong to no range.
    if (subMeshes.empty() && !indices.empty())
        subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const Vertex& v : other.vertices) {
        Vertex t = v;
        t.position = Vec3(m * Vec4(v.position, 1.0f));
        t.normal = SafeNormalize(normalMatrix * v.normal);
        vertices.push_back(t);
    }
    SubMesh range{static_cast<std::uint32_t>(indices.size()),
                  static_cast<std::uint32_t>(other.indices.size())};
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
    subMeshes.push_back(range);
    MarkChanged();
}

}  // namespace petri::engine
