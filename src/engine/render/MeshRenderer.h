#pragma once
// Draws a mesh at its object's transform with one material per sub-mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace petri::engine {

class LodGroup;

/// Draws `mesh` with its materials: material i colours sub-mesh i (materials beyond the
/// last sub-mesh draw it again, as an extra layer). Drawn while the component is enabled
/// and its object active; the camera's culling mask tests the object's layer.
class MeshRenderer : public Component {
    PETRI_COMPONENT_KIND(MeshRenderer, Component, kind::MeshRenderer)

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }
    const Mesh* GetMesh() const { return mesh.get(); }
    const std::shared_ptr<const Mesh>& GetSharedMesh() const { return mesh; }

    /// The first material, or null when there is none. The pointer lives while the
    /// renderer holds the material.
    Material* GetMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    /// Replaces every material with this one (shared: not copied).
    void SetMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& Materials() const { return materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> value);
    void AddMaterial(std::shared_ptr<Material> material);
    /// Gives this renderer its own copy of every material it shares with anyone else, so
    /// tinting it leaves other renderers alone.
    void MakeMaterialsUnique();

    /// Draw order among blended renderers at equal distance (lower first).
    int sortingOrder = 0;
    /// The group that may draw a stand-in for this renderer's whole model (set by the
    /// group when it gathers its parts).
    Handle<LodGroup> standInGroup;

    /// Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();
    /// This renderer's place in All() as the last call returned it, or -1 while it is not
    /// in the list.
    std::int32_t ListIndex() const { return listIndex; }
    /// Place for place with All() (read after it): the enabled group that may draw each
    /// renderer's model as a stand-in, or null. A draw list leaves a stand-in's parts out
    /// by this array without touching the thousands of renderers a crowd holds.
    static const std::vector<const LodGroup*>& ListedGroups();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class LodGroup;
    /// Set by the group while it is enabled and holds this renderer among its parts.
    void SetListedGroup(const LodGroup* group);

    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    // Place in the enabled list, or -1 while not in it.
    std::int32_t listIndex = -1;
    const LodGroup* listedGroup = nullptr;
};

}  // namespace petri::engine
