#pragma once
// Composes a body model from procedural parts, each with its own material.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace petri::engine {

class GameObject;
class Transform;

/// Builds a model hierarchy: a root object with one child object per part. Every part
/// gets a fresh material of its own, so tinting one model never tints another; a part
/// whose colour has alpha below 1 gets a blended material. Use it inside a template
/// builder or a scene builder:
///
///     ModelBuilder b("Bacterium", parent);
///     b.AddPart("body", MeshFactory::Capsule(), Color(0.4f, 0.8f, 0.5f));
///     b.AddPart("tail", MeshFactory::Cylinder(0.05f, 1.0f), Color::White(), {0, -1.2f, 0});
///     b.Motion("Swim", "tail", PartMotion::Kind::Sway, {0, 0, 1}, 20.0f);
///     GameObject* model = b.Finish();
class ModelBuilder {
public:
    /// Creates the root object now (in the current scene, under `parent`).
    explicit ModelBuilder(const std::string& name, Transform* parent = nullptr);

    /// Adds a part under the root, or under the part called `parentPart`. Euler angles in
    /// degrees. Returns the new part's object.
    GameObject* AddPart(const std::string& name, std::shared_ptr<const Mesh> mesh,
                        const Color& color, const Vec3& localPosition = Vec3(0.0f),
                        const Vec3& localEulerDegrees = Vec3(0.0f),
                        const Vec3& localScale = Vec3(1.0f), const std::string& parentPart = "");
    /// Same with a material given by the caller (shared if the caller shares it).
    GameObject* AddPart(const std::string& name, std::shared_ptr<const Mesh> mesh,
                        std::shared_ptr<Material> material, const Vec3& localPosition = Vec3(0.0f),
                        const Vec3& localEulerDegrees = Vec3(0.0f),
                        const Vec3& localScale = Vec3(1.0f), const std::string& parentPart = "");

    /// The part called `name` (or the root for an empty name), or null.
    GameObject* Part(const std::string& name) const;
    /// Every part object in the order added (not the root).
    const std::vector<GameObject*>& Parts() const { return parts; }

    /// Adds a motion of `part` to animation state `state` (created with `stateLength`
    /// seconds per loop on first use). The animator goes on the root.
    PartMotion* Motion(const std::string& state, const std::string& part, PartMotion::Kind kind,
                       const Vec3& axis, float amplitude, float cycles = 1.0f, float phase = 0.0f,
                       float stateLength = 1.0f);
    /// The root's animator (made on first call).
    Animator& GetAnimator();

    GameObject* Root() const { return root; }
    /// Returns the root; the builder should not be used afterwards.
    GameObject* Finish() { return root; }

private:
    GameObject* root = nullptr;
    std::vector<GameObject*> parts;
    Animator* animator = nullptr;
};

}  // namespace petri::engine
