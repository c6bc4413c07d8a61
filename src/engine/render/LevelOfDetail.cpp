#include "engine/render/LevelOfDetail.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

namespace petri::engine {

LevelOfDetail::LevelOfDetail(const Camera& camera, int pixelHeight)
    : pixelsPerUnit(DrawList::PixelsPerUnit(camera, pixelHeight)),
      perspective(camera.projection == Camera::Projection::Perspective),
      card(MeshFactory::ImpostorCard()) {}

bool LevelOfDetail::CardAtAnySize(const DrawItem& d) {
    // A translucent ball writes no depth and is drawn over what lies behind it, so a card
    // at its front shows the same; one whose surface ripples, or that is textured, needs
    // its facets.
    const Material* m = d.material;
    return m && DrawList::IsDrawnBlended(*m) && d.wobble == 0.0f && !m->mainTexture;
}

void LevelOfDetail::Apply(DrawItem& d) const {
    if (d.range.firstIndex != 0 || d.range.indexCount != d.mesh->indices.size()) return;
    const float scale = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                  glm::length(Vec3(d.model[2]))});
    const float depth = perspective ? std::max(d.distance, 1e-3f) : 1.0f;
    const float pixelsPerLocalUnit = scale * pixelsPerUnit / depth;
    while (d.mesh->coarser) {
        const float pixels = d.mesh->BoundingRadius() * pixelsPerLocalUnit;
        if (pixels >= kCoarseBelow) break;
        d.mesh = d.mesh->coarser.get();
        d.range = d.mesh->GetSubMesh(0);
        // Still small at half the detail: one step lighter again, while there is one.
        if (pixels >= kCoarseBelow * 0.5f) break;
    }
    // The card is a ball of diameter 1, so the matrix grows to the mesh's diameter.
    const float ball = d.mesh->ballRadius;
    if (ball > 0.0f && (ball * pixelsPerLocalUnit < kCardBelow || CardAtAnySize(d))) {
        d.model = d.model * glm::scale(Mat4(1.0f), Vec3(2.0f * ball));
        d.mesh = card.get();
        d.range = d.mesh->GetSubMesh(0);
    }
}

}  // namespace petri::engine
