#include "engine/render/LodGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace petri::engine {

namespace {
std::vector<LodGroup*>& Enabled() {
    static std::vector<LodGroup*> list;
    return list;
}
}  // namespace

const std::vector<LodGroup*>& LodGroup::All() { return Enabled(); }

void LodGroup::ListParts(const LodGroup* group) {
    for (const Handle<MeshRenderer>& h : parts)
        if (MeshRenderer* r = h.Get(); r && r->listedGroup != group)
            // Only this group's own entries: a part gathered since by another keeps its.
            if (r->listedGroup == this || group == this) r->SetListedGroup(group);
}

void LodGroup::OnEnable() {
    if (listIndex >= 0) return;
    listIndex = static_cast<std::int32_t>(Enabled().size());
    Enabled().push_back(this);
    ListParts(this);
}

void LodGroup::OnDisable() {
    ListParts(nullptr);
    if (listIndex < 0) return;
    auto& list = Enabled();
    // Swap with the last: the order of groups does not matter.
    const auto at = static_cast<std::size_t>(listIndex);
    list[at] = list.back();
    list[at]->listIndex = listIndex;
    list.pop_back();
    listIndex = -1;
}

void LodGroup::Start() {
    if (!gathered) Gather();
}

bool LodGroup::ShownOnlyAsStandIn() const {
    // The latest draw that saw the group decides, however many frames ran since: at x4, or
    // on a display that falls behind, several frames run between two drawn ones.
    return lastStandInFrame > lastFullFrame;
}

float LodGroup::Phase() const {
    const Animator* a = clock.Get();
    if (!a) return 0.0f;
    const float t = a->NormalizedTime();
    return t - std::floor(t);
}

void LodGroup::Gather() {
    gathered = true;
    ListParts(nullptr);
    for (const Handle<MeshRenderer>& h : parts)
        if (MeshRenderer* r = h.Get()) r->standInGroup = nullptr;
    parts.clear();
    colourSource = nullptr;
    clock = GetGameObject().GetComponent<Animator>();
    if (Animator* a = clock.Get()) a->standInGroup = this;
    const Transform& root = GetTransform();
    const Mat4 rootFromWorld = root.WorldToLocal();
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(-std::numeric_limits<float>::max());
    for (MeshRenderer* r : GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        parts.emplace_back(r);
        r->standInGroup = this;
        if (listIndex >= 0) r->SetListedGroup(this);
        if (!colourSource && r->GetMaterial() && !DrawList::IsDrawnBlended(*r->GetMaterial()))
            colourSource = r;
        // The part's box corners in the root's space.
        const Mat4 m = rootFromWorld * r->GetTransform().LocalToWorld();
        const Vec3 a = mesh->BoundsMin();
        const Vec3 b = mesh->BoundsMax();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (parts.empty()) {
        localCentre = Vec3(0.0f);
        localRadius = 0.0f;
        standInPose = Mat4(1.0f);
        return;
    }
    localCentre = (lo + hi) * 0.5f;
    localRadius = glm::length(hi - lo) * 0.5f;
    // A unit-diameter stand-in stretched over the box: a rod stays long, a ball round.
    standInPose = glm::translate(Mat4(1.0f), localCentre) *
                  glm::scale(Mat4(1.0f), glm::max(hi - lo, Vec3(1e-3f)));
}

}  // namespace petri::engine
