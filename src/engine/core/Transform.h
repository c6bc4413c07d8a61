#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

class GameObject;
class Transform;
namespace detail {
GameObject* NewObjectInCurrentScene(const std::string& name, Transform* parent,
                                    std::unique_ptr<Transform> transform);
}  // namespace detail

/// Every GameObject has exactly one Transform (UI objects a RectTransform, which derives
/// from it). Local values are relative to the parent; world values are derived.
///
/// Every transform starts on a cache line of its own, with what physics reads and writes
/// for each body every step (parent, change stamp, local pose) in its first line and a
/// half.
class alignas(64) Transform : public Component {
    PETRI_COMPONENT_KIND(Transform, Component, kind::Transform)
    Transform() = default;

    // ---- Local values ----
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q);
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s);
    /// Euler angles in degrees (applied z, x, y).
    void SetLocalEulerAngles(const Vec3& degrees);

    // ---- World values ----
    Vec3 Position() const;
    void SetPosition(const Vec3& worldPosition);
    Quat Rotation() const;
    void SetRotation(const Quat& worldRotation);
    /// Product of the scales up the hierarchy (ignores rotation shear).
    Vec3 LossyScale() const;
    /// Local-to-world matrix.
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// The local +Z, +Y and +X axes in world space.
    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;
    /// Rotates about a world axis by `degrees`.
    void Rotate(const Vec3& axis, float degrees);
    /// With `keep` on, the local rotation is the world rotation whatever the ancestors'
    /// turn, while position and scale still follow them: a mark that keeps facing one way
    /// on a turning body costs nothing a frame. Off by default.
    void SetKeepsWorldRotation(bool keep);
    bool KeepsWorldRotation() const { return keepsWorldRotation; }

    // ---- Hierarchy ----
    Transform* Parent() const { return parent; }
    /// Re-parents. With worldPositionStays the world pose is kept, otherwise the local
    /// values are kept. A null parent makes the object a root. Cycles are refused.
    void SetParent(Transform* newParent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return children.size(); }
    /// The child at `index` in sibling order, or null when out of range.
    Transform* GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return children; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Depth-first search of the descendants for an object of that name.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Increases whenever this transform or an ancestor is moved by code; physics uses it
    /// to know which bodies to push before a step.
    /// Inline: read for every body and collider every step.
    std::uint64_t ChangeStamp() const {
        std::uint64_t newest = changeStamp;
        for (const Transform* t = parent; t; t = t->parent)
            if (t->changeStamp > newest) newest = t->changeStamp;
        return newest;
    }

    /// The turn of `rotation` within the x-y plane, radians: all of a rotation that a UI
    /// rectangle shows (a turn about its up axis, as a model stage under a card makes,
    /// leaves the rectangle as it was).
    static float InPlaneAngle(const Quat& rotation);

private:
    friend class GameObject;
    friend class PhysicsWorld;
    // Sets local values without bumping the change stamp (physics writing a body back).
    void SetLocalPoseFromPhysics(const Vec3& p, const Quat& q) {
        localPosition = p;
        localRotation = q;
        poseStamp = ++stampCounter;
    }
    friend class Scene;
    friend class DrawnPoses;
    friend GameObject* detail::NewObjectInCurrentScene(const std::string&, Transform*,
                                                       std::unique_ptr<Transform>);
    // Every move takes the next value of one process-wide counter, so the newest stamp
    // along the parent chain always grows when anything on the chain moves.
    void Touch() { poseStamp = changeStamp = ++stampCounter; }
    // The newest pose stamp on the chain up to the root: it grows whenever anything that
    // places this transform in the world changes, physics' write-back included.
    std::uint64_t PoseKey() const {
        std::uint64_t newest = poseStamp;
        for (const Transform* t = parent; t; t = t->parent)
            if (t->poseStamp > newest) newest = t->poseStamp;
        return newest;
    }
    // A UI rectangle's pose is part of what the UI draws; a 3D object's is not.
    bool IsUiRect() const { return (Kinds() & kind::RectTransform) != 0; }
    static inline std::uint64_t stampCounter = 1;
    void DetachFromParent();

    Transform* parent = nullptr;
    std::uint64_t changeStamp = 1;
    // Like changeStamp, and also taken when physics writes the pose back.
    std::uint64_t poseStamp = 1;
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};
    std::vector<Transform*> children;
    bool keepsWorldRotation = false;
    // This transform's place among the poses pictures draw between steps (DrawnPoses);
    // checked against the table before use, so a stale value finds nothing.
    std::uint32_t drawnSlot = ~std::uint32_t{0};
    // The local-to-world matrix of a transform that is asked for it as a parent (its
    // children's world poses all start from it), with the PoseKey it was made at. Kept
    // apart so that the many leaves of a model do not carry it.
    struct WorldCache {
        Mat4 matrix{1.0f};
        std::uint64_t key = 0;
    };
    mutable std::unique_ptr<WorldCache> worldCache;
    Mat4 ComputeLocalToWorld() const;
    // The world matrix of this transform at the local `position` and `rotation`, under a
    // parent whose world matrix is `parentWorld` (null: none). Shared by the stepped pose
    // and the pose pictures draw between steps, so both follow one rule.
    Mat4 ComposeWorld(const Mat4* parentWorld, const Vec3& position, const Quat& rotation) const;
};

}  // namespace petri::engine
