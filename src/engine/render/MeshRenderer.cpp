#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/MaterialCopyHook.h"
#include "engine/render/Registry.h"

namespace petri::engine {

using Renderers = detail::ComponentRegistry<MeshRenderer>;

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

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers::Items(); }

void MeshRenderer::Awake() {
    // Copies of live objects must keep their tinted colours; the hook that does it is
    // installed with the first renderer so that scenes without one pay nothing.
    if (Engine::Exists()) MaterialCopyHook::Install(Engine::Get());
}

void MeshRenderer::OnEnable() { Renderers::Add(this); }

void MeshRenderer::OnDisable() { Renderers::Remove(this); }

}  // namespace petri::engine
