/*
 * Keeps OpenGL objects in three maps: mesh copies by mesh id, render texture targets by slot and
 * generation, and the renderer's own targets by a plain integer key. The getters create an entry
 * on first request, stamp it with the given frame and rebuild its contents in place when the
 * revision or size differs. Trim drops meshes by age and targets by whether their texture still
 * lives; scratch targets stay until destruction. Returned references survive the adding of other
 * entries, but not the erasing of their own.
 */
#include "engine/backend/GpuResources.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace petri::engine::backend {

namespace {
// Slot in the high 32 bits, generation in the low: slot 3, generation 2 gives 0x0000000300000002.
// Textures that hold the same slot in turn thus get separate entries, and Trim can split the key
// again to look the object up.
std::uint64_t KeyOf(const RenderTexture& t) {
    return (static_cast<std::uint64_t>(t.Slot()) << 32) | t.Generation();
}
}  // namespace

GpuResources::~GpuResources() {
    for (auto& [id, m] : meshes) Free(m);
    for (auto& [id, t] : targets) Free(t);
    for (auto& [id, t] : scratch) Free(t);
}

const GpuMesh& GpuResources::Get(const Mesh& mesh, std::uint64_t frame) {
    GpuMesh& m = meshes[mesh.Id()];
    m.lastUsedFrame = frame;
    if (m.revision == mesh.Revision()) return m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // The vertex array records the attribute layout and the index buffer binding, so it is bound
    // before both are set and unbound only after them.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    m.revision = mesh.Revision();
    return m;
}

// Gives the target new storage under the same GL names, so its framebuffer and texture ids survive
// a size change while the old picture is lost. Leaves framebuffer 0 bound, so a caller must bind
// its target afterwards.
void GpuResources::Resize(GpuTarget& t, int width, int height) {
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps; without this the
    // texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Debug("GL: render texture target is incomplete");
    // A new target starts transparent black rather than with undefined contents.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    t.width = width;
    t.height = height;
}

GpuTarget& GpuResources::Get(const RenderTexture& texture, std::uint64_t frame) {
    GpuTarget& t = targets[KeyOf(texture)];
    t.lastUsedFrame = frame;
    if (!t.fbo || t.revision != texture.Revision() || t.width != texture.Width() ||
        t.height != texture.Height()) {
        Resize(t, texture.Width(), texture.Height());
        t.revision = texture.Revision();
    }
    return t;
}

GpuTarget& GpuResources::Scratch(int key, int width, int height, std::uint64_t frame) {
    GpuTarget& t = scratch[key];
    t.lastUsedFrame = frame;
    if (!t.fbo || t.width != width || t.height != height) Resize(t, width, height);
    return t;
}

GLuint GpuResources::ColorOf(const RenderTexture& texture) const {
    // Uses find rather than operator[], so asking about a texture without a target adds no entry.
    auto it = targets.find(KeyOf(texture));
    return it == targets.end() ? 0 : it->second.color;
}

bool GpuResources::IsOpaque(const RenderTexture& texture) const {
    auto it = targets.find(KeyOf(texture));
    return it != targets.end() && it->second.opaque;
}

void GpuResources::Trim(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = meshes.begin(); it != meshes.end();) {
        // Adding on the left avoids the unsigned wrap of frame - frames in the first frames. With
        // frames = 60, a mesh last used in frame 100 is kept through frame 160 and freed at 161.
        if (it->second.lastUsedFrame + frames < frame) {
            Free(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        auto slot = static_cast<std::uint32_t>(it->first >> 32);
        auto generation = static_cast<std::uint32_t>(it->first & 0xffffffffu);
        // A texture's picture must survive while it lives, even if no camera redraws it.
        if (!Object::Lookup(slot, generation)) {
            Free(it->second);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

// The reset to defaults zeroes the ids, so freeing twice does nothing.
void GpuResources::Free(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GpuResources::Free(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

}  // namespace petri::engine::backend
