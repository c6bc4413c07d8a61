#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/DrawnPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Beat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LodGroup.h"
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

// How far past the sphere measured at rest a model's moving parts may swing: a group
// outside the view by more than this leaves its parts out untested.
constexpr float kPartMotionReach = 1.5f;

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

float DrawList::PixelsPerUnit(const Camera& camera, int pixelHeight) {
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    if (camera.projection == Camera::Projection::Perspective)
        return h / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    return h / (2.0f * std::max(camera.orthographicSize, 1e-6f));
}

void DrawList::ChooseStandIns(const Camera& camera, const Mat4& view, int pixelHeight,
                              const std::array<Vec4, 6>& planes, const DrawnPoses* poses) {
    const float pixelsPerUnit = PixelsPerUnit(camera, pixelHeight);
    const bool perspective = camera.projection == Camera::Projection::Perspective;
    const std::uint64_t frame = Time::FrameCount();
    // Every listed group is enabled on an active object, and every listed renderer too:
    // the lists answer what walking up each object's parents would.
    for (LodGroup* g : LodGroup::All()) {
        if (!g->gathered || !g->standIn || g->parts.empty()) continue;
        const GameObject& go = g->GetGameObject();
        if (go.IsBeingDestroyed()) continue;
        if (!camera.DrawsLayer(go.GetLayer())) continue;
        const Mat4 model =
            poses ? poses->LocalToWorld(g->GetTransform()) : g->GetTransform().LocalToWorld();
        const Vec3 centre = Vec3(model * Vec4(g->localCentre, 1.0f));
        const float radius = g->localRadius * MaxScale(model);
        if (!SphereVisible(planes, centre, radius)) {
            if (!SphereVisible(planes, centre, radius * kPartMotionReach)) {
                g->culledFor = this;
                g->culledCollect = collectCount;
            }
            continue;
        }
        const float distance = -(view * Vec4(centre, 1.0f)).z;
        const float depth = perspective ? std::max(distance, 1e-3f) : 1.0f;
        const float pixels = radius * pixelsPerUnit / depth;
        const MeshRenderer* source = g->colourSource.Get();
        if (pixels >= g->standInBelow || !source || source->ListIndex() < 0) {
            g->lastFullFrame = frame;
            continue;
        }
        g->standInFor = this;
        g->standInCollect = collectCount;
        g->lastStandInFrame = frame;
        ++standIns;
        const Material* material = source->GetMaterial();
        const Mesh* mesh = g->standIn.get();
        DrawItem item{source, mesh, material, mesh->GetSubMesh(0), model * g->standInPose,
                      distance, g->Phase(), g->standInPulse * mesh->BoundingRadius()};
        (IsDrawnBlended(*material) ? blended : opaque).push_back(item);
    }
}

void DrawList::SetMotion(DrawItem& item, bool ripple) {
    const LodGroup* group = item.renderer ? item.renderer->standInGroup.Get() : nullptr;
    // Only a model with a clock moves, and only its Soft surfaces ripple or beat.
    if (!group || item.material->GetShader() != Material::Shader::Soft) return;
    const Material& m = *item.material;
    item.phase = group->Phase();
    if (ripple) item.wobble = m.Get(Material::Param::Wobble) * item.mesh->BoundingRadius();
    item.beat = m.Get(Material::Param::Beat);
    if (item.beat != 0.0f) item.beatOffset = m.Get(Material::Param::BeatOffset);
}

bool DrawList::IsDrawnBlended(const Material& material) {
    return material.IsBlended() || material.GetColor().a < 0.999f;
}

void DrawList::Collect(const Camera& camera, float aspect, const Filter& include,
                       int pixelHeight, const DrawnPoses* poses) {
    opaque.clear();
    blended.clear();
    standIns = 0;
    ++collectCount;
    const Mat4 view = camera.DrawnViewMatrix(poses);
    const auto planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * view);
    if (pixelHeight > 0) ChooseStandIns(camera, view, pixelHeight, planes, poses);
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::All();
    const std::vector<const LodGroup*>& groups = MeshRenderer::ListedGroups();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // Most renderers of a crowd belong to stand-ins or to models out of view; the
        // group says so without the renderer being read.
        if (const LodGroup* g = groups[i])
            if ((g->standInFor == this && g->standInCollect == collectCount) ||
                (g->culledFor == this && g->culledCollect == collectCount))
                continue;
        const MeshRenderer* r = renderers[i];
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty() || r->Materials().empty()) continue;
        const GameObject& go = r->GetGameObject();
        if (go.IsBeingDestroyed() || !camera.DrawsLayer(go.GetLayer())) continue;
        if (include && !include(*r)) continue;
        const Transform& t = go.GetTransform();
        const Mat4 model = poses ? poses->LocalToWorld(t) : t.LocalToWorld();
        const Vec3 centre = Vec3(model * Vec4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1));
        const Vec3 s = glm::abs(t.LossyScale());
        const float radius =
            glm::length(mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f * std::max({s.x, s.y, s.z});
        if (!SphereVisible(planes, centre, radius)) continue;
        const float distance = -(view * Vec4(centre, 1.0f)).z;
        const auto& materials = r->Materials();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            DrawItem item{r, mesh, materials[i].get(), mesh->GetSubMesh(i), model, distance};
            SetMotion(item);
            (IsDrawnBlended(*materials[i]) ? blended : opaque).push_back(item);
        }
    }
    // Opaque front to back; blended by queue, then back to front, then sorting order;
    // ties keep the order the items were listed in.
    SortBy(opaque, [](const DrawItem& d) { return SortKey{0, d.distance, 0, 0}; });
    SortBy(blended, [](const DrawItem& d) {
        return SortKey{d.material->renderQueue, -d.distance, d.renderer->sortingOrder, 0};
    });
}

template <typename MakeKey>
void DrawList::SortBy(std::vector<DrawItem>& items, MakeKey makeKey) {
    // The keys are read once per item and the small keys sorted, rather than the large
    // items moved about and their materials and renderers read at every comparison.
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SortKey k = makeKey(items[i]);
        k.index = static_cast<std::uint32_t>(i);
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    sorted.clear();
    for (const SortKey& k : keys) sorted.push_back(items[k.index]);
    items.swap(sorted);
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
