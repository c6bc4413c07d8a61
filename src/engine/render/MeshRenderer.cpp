#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MaterialCopyHook.h"

namespace petri::engine {

namespace {

// Renderers in the order they were enabled. A renderer that is switched off leaves a
// hole, and the holes are closed the next time the list is read, so a dish where units
// come and go every frame pays once per frame rather than once per unit.
struct EnabledList {
    std::vector<MeshRenderer*> items;
    // Each item's listed group, at the item's place.
    std::vector<const LodGroup*> groups;
    std::size_t holes = 0;
};

EnabledList& Enabled() {
    static EnabledList list;
    return list;
}

}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)) {
    if (material) materials.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    materials.clear();
    if (material) materials.push_back(std::move(material));
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials.clear();
    for (auto& m : value)
        if (m) materials.push_back(std::move(m));
}

void MeshRenderer::AddMaterial(std::shared_ptr<Material> material) {
    if (material) materials.push_back(std::move(material));
}

void MeshRenderer::MakeMaterialsUnique() {
    for (auto& m : materials)
        if (m.use_count() > 1) m = m->Clone();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    EnabledList& list = Enabled();
    if (list.holes > 0) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            MeshRenderer* r = list.items[i];
            if (!r) continue;
            r->listIndex = static_cast<std::int32_t>(out);
            list.groups[out] = list.groups[i];
            list.items[out++] = r;
        }
        list.items.resize(out);
        list.groups.resize(out);
        list.holes = 0;
    }
    return list.items;
}

const std::vector<const LodGroup*>& MeshRenderer::ListedGroups() {
    All();
    return Enabled().groups;
}

void MeshRenderer::SetListedGroup(const LodGroup* group) {
    listedGroup = group;
    if (listIndex >= 0) Enabled().groups[static_cast<std::size_t>(listIndex)] = group;
}

void MeshRenderer::Awake() {
    // Copies of live objects must keep their tinted colours; the hook that does it is
    // installed with the first renderer so that scenes without one pay nothing.
    if (Engine::Exists()) MaterialCopyHook::Install(Engine::Get());
}

void MeshRenderer::OnEnable() {
    if (listIndex >= 0) return;
    EnabledList& list = Enabled();
    listIndex = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(this);
    list.groups.push_back(listedGroup);
}

void MeshRenderer::OnDisable() {
    if (listIndex < 0) return;
    EnabledList& list = Enabled();
    list.items[static_cast<std::size_t>(listIndex)] = nullptr;
    list.groups[static_cast<std::size_t>(listIndex)] = nullptr;
    ++list.holes;
    listIndex = -1;
}

}  // namespace petri::engine
