/*
 * Picks the mesh ranges one camera should draw and sorts them into an opaque and a blended list.
 * Collect puts renderers through simple checks, then tests a bounding sphere against the view
 * volume, and adds one item per material to the list IsDrawnBlended chooses. Each call empties and
 * refills both lists. Items hold plain pointers, so they are usable only while the renderers,
 * meshes and materials live.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace petri::engine {

namespace {

// The six planes of the view volume from a projection × view matrix, pointing inwards.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) {
        float len = glm::length(Vec3(p));
        // Unit normals turn the dot product in SphereVisible into a world distance that compares
        // directly with the radius.
        if (len > 0.0f) p /= len;
    }
    return planes;
}

bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    // One plane with the sphere wholly behind it is enough to reject; a sphere just outside a
    // corner can still pass.
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace

bool DrawList::IsDrawnBlended(const Material& material) {
    return material.IsBlended() || material.GetColor().a < 0.999f;
}

void DrawList::Collect(const Camera& camera, float aspect, const Filter& include) {
    opaque.clear();
    blended.clear();
    const Mat4 view = camera.ViewMatrix();
    const auto planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * view);
    for (const MeshRenderer* r : MeshRenderer::All()) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty() || r->Materials().empty()) continue;
        const GameObject& go = r->GetGameObject();
        if (go.IsBeingDestroyed() || !camera.DrawsLayer(go.GetLayer())) continue;
        if (include && !include(*r)) continue;
        const Transform& t = go.GetTransform();
        const Mat4 model = t.LocalToWorld();
        const Vec3 centre = Vec3(model * Vec4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1));
        const Vec3 s = glm::abs(t.LossyScale());
        // Half the box diagonal times the largest scale encloses the mesh at any rotation: a 2×2×2
        // box under scale (1, 3, 1) gives about 5.2.
        const float radius =
            glm::length(mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f * std::max({s.x, s.y, s.z});
        if (!SphereVisible(planes, centre, radius)) continue;
        // Depth along the view direction, not straight-line distance, taken at the bounds' centre
        // and shared by all the renderer's items.
        const float distance = -(view * Vec4(centre, 1.0f)).z;
        const auto& materials = r->Materials();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            DrawItem item{r, mesh, materials[i].get(), mesh->GetSubMesh(i), model, distance};
            (IsDrawnBlended(*materials[i]) ? blended : opaque).push_back(item);
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // The queue decides first, then depth, and sortingOrder only when depths are exactly equal.
    // Within one queue, an item at 5 is drawn before one at 2. Full ties keep the order of
    // collection.
    std::stable_sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
}

std::vector<const Light*> DrawList::ActiveLights(std::size_t max) {
    std::vector<const Light*> lights;
    for (const Light* l : Light::All())
        if (l->intensity > 0.0f) lights.push_back(l);
    // Sorting must come before the cut so that the dimmest lights are dropped: intensities 1, 3, 2
    // with `max` 2 leave 3 and 2.
    std::stable_sort(lights.begin(), lights.end(),
                     [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
    if (lights.size() > max) lights.resize(max);
    return lights;
}

}  // namespace petri::engine
