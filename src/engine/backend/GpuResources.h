#pragma once
// GPU copies of meshes and render textures, made on first use and dropped when unused.

#include "engine/backend/Gl.h"

#include <cstdint>
#include <unordered_map>

namespace petri::engine {
class Mesh;
class RenderTexture;
}  // namespace petri::engine

namespace petri::engine::backend {

/// A mesh uploaded to a vertex array (position 0, normal 1, uv 2) with an index buffer.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
};

/// A colour texture with a depth buffer to draw into.
struct GpuTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    // This frame's picture has alpha 1 everywhere (a camera cleared it to an opaque
    // colour; what draws over it blends into that), so it can be shown without blending.
    bool opaque = false;
};

/// Owns every GPU buffer the renderer made. Needs the GL context current for all calls.
class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// The uploaded copy of `mesh`, re-uploaded when the mesh changed.
    const GpuMesh& Get(const Mesh& mesh, std::uint64_t frame);
    /// The target of a render texture, recreated when its size changed.
    GpuTarget& Get(const RenderTexture& texture, std::uint64_t frame);
    /// A target owned by the renderer itself (post effects), by key.
    GpuTarget& Scratch(int key, int width, int height, std::uint64_t frame);
    /// The colour texture of a live render texture's target, or 0 if it was never drawn.
    GLuint ColorOf(const RenderTexture& texture) const;
    /// Whether the texture's target holds an opaque picture this frame (false when it
    /// has none).
    bool IsOpaque(const RenderTexture& texture) const;

    /// Frees meshes not drawn in the last `frames` frames and the targets of textures
    /// that no longer exist.
    void Trim(std::uint64_t frame, std::uint64_t frames);
    std::size_t MeshCount() const { return meshes.size(); }

private:
    static void Resize(GpuTarget& t, int width, int height);
    static void Free(GpuTarget& t);
    static void Free(GpuMesh& m);

    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTarget> targets;  // by texture slot and generation
    std::unordered_map<int, GpuTarget> scratch;
};

}  // namespace petri::engine::backend
