/*
 * Keeps an object's pose relative to its parent and derives its world pose on demand by walking up
 * the parent chain. World setters convert their argument into the parent's space and then go
 * through the local setters, so change tracking happens in one place. An object that keeps its
 * world rotation still takes place and scale from its ancestors, so the code that reads, writes or
 * composes rotation has to test that flag the same way. Parent and child links are raw pointers
 * held on both sides and must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace petri::engine {

void Transform::SetLocalPosition(const Vec3& p) {
    // The comparison has to run before the assignment, while the old value is still there.
    if (IsUiRect() && p != localPosition) MarkUiChanged();
    localPosition = p;
    Touch();
}

// Angle in radians of the rotated x axis, seen in the xy plane. A quarter turn about z sends
// (1,0,0) to (0,1,0), giving about 1.571; a turn about x leaves the axis alone and gives 0.
float Transform::InPlaneAngle(const Quat& rotation) {
    const Vec3 xAxis = rotation * Vec3(1, 0, 0);
    return std::atan2(xAxis.y, xAxis.x);
}

void Transform::SetLocalRotation(const Quat& q) {
    if (IsUiRect() && q != localRotation && InPlaneAngle(q) != InPlaneAngle(localRotation))
        MarkUiChanged();
    localRotation = q;
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (IsUiRect() && s != localScale) MarkUiChanged();
    localScale = s;
    Touch();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

Mat4 Transform::LocalToWorld() const {
    // A transform with children is asked for its matrix once for each of them: units in
    // the dish, parts of a model. It is kept until something on its chain moves.
    if (children.empty()) return ComputeLocalToWorld();
    const std::uint64_t key = PoseKey();
    if (!worldCache) worldCache = std::make_unique<WorldCache>();
    if (worldCache->key != key) {
        worldCache->matrix = ComputeLocalToWorld();
        worldCache->key = key;
    }
    return worldCache->matrix;
}

Mat4 Transform::ComputeLocalToWorld() const {
    if (!parent) return ComposeWorld(nullptr, localPosition, localRotation);
    const Mat4 parentWorld = parent->LocalToWorld();
    return ComposeWorld(&parentWorld, localPosition, localRotation);
}

Mat4 Transform::ComposeWorld(const Mat4* parentWorld, const Vec3& position,
                             const Quat& rotation) const {
    if (parentWorld && keepsWorldRotation) {
        // Placed and scaled by the ancestors, turned by itself alone.
        const Vec3 at = Vec3(*parentWorld * Vec4(position, 1.0f));
        // LossyScale already includes this object's own scale, and only a position was taken from
        // the parent's matrix, so no scale is applied twice.
        return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(rotation) *
               glm::scale(Mat4(1.0f), LossyScale());
    }
    // Applied right to left: with scale 2 and position (5,0,0), the local point (1,0,0) lands at
    // (7,0,0).
    const Mat4 local = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
                       glm::scale(Mat4(1.0f), localScale);
    return parentWorld ? *parentWorld * local : local;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

// An object's own rotation and scale never move its origin, so the parent's matrix is enough.
Vec3 Transform::Position() const {
    return parent ? Vec3(parent->LocalToWorld() * Vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const Vec3& worldPosition) {
    SetLocalPosition(parent ? Vec3(parent->WorldToLocal() * Vec4(worldPosition, 1.0f))
                            : worldPosition);
}

Quat Transform::Rotation() const {
    return parent && !keepsWorldRotation ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& worldRotation) {
    SetLocalRotation(parent && !keepsWorldRotation
                         ? glm::inverse(parent->Rotation()) * worldRotation
                         : worldRotation);
}

void Transform::SetKeepsWorldRotation(bool keep) {
    if (keep == keepsWorldRotation) return;
    // The world rotation stays as it was; only how it is held changes.
    const Quat world = Rotation();
    // Rotation() must read under the old flag and SetRotation() write under the new one. With a
    // parent at 30 degrees and a local 10 about the same axis, switching on stores 40.
    keepsWorldRotation = keep;
    SetRotation(world);
}

// Multiplies axis by axis and ignores rotations in the chain, so skew from an unevenly scaled,
// turned parent is not represented.
Vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }

void Transform::Rotate(const Vec3& axis, float degrees) {
    // Multiplying on the left makes the axis a world-space one.
    SetRotation(glm::angleAxis(glm::radians(degrees), SafeNormalize(axis)) * Rotation());
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& sib = parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent = nullptr;
    poseStamp = ++stampCounter;  // no longer placed by the old parent
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // A cycle would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Debug("SetParent refused: the new parent is a descendant of " +
                   GetGameObject().GetName());
        return;
    }
    Vec3 wp{};
    Quat wr{};
    Vec3 ws{};
    if (worldPositionStays) {
        // World values and the active state depend on the old parent, so they are read before
        // detaching.
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    bool wasActive = GetGameObject().IsActiveInHierarchy();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3; an axis where the parent's scale
        // is 0 keeps the world value instead of dividing.
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touch();
    // The hierarchy's order is the UI's draw order (and places models between widgets).
    MarkUiChanged();
    if (wasActive != GetGameObject().IsActiveInHierarchy()) GetGameObject().RefreshHierarchy();
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children.size() ? children[index] : nullptr;
}

std::size_t Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto& sib = parent->children;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent) return;
    auto& sib = parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after removal: moving A to 2 in A B C D gives B C A D.
    index = std::min(index, sib.size());
    sib.insert(sib.begin() + static_cast<long>(index), this);
    MarkUiChanged();
}

// The cast wraps -1 to the largest index, which the clamp turns into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Depth first, excluding this transform: a match nested under the first child wins over a later
// direct child.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children) {
        if (c->GetGameObject().GetName() == name) return c;
        if (Transform* found = c->Find(name)) return found;
    }
    return nullptr;
}

}  // namespace petri::engine
