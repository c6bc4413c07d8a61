/*
 * Registers one function with the engine that carries current material colours from a live object
 * to its copy. Install looks through the engine's own hook list, so no separate flag is kept.
 */
#include "engine/render/MaterialCopyHook.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace petri::engine {

namespace {
using HookFn = void (*)(const GameObject&, GameObject&);
}

bool MaterialCopyHook::IsInstalled(const Engine& engine) {
    const auto& hooks = engine.CopyHooks();
    return std::any_of(hooks.begin(), hooks.end(), [](const Engine::CopyHook& h) {
        // target gives null unless the stored callable is exactly a HookFn, which is why Install
        // casts to that type.
        const HookFn* fn = h.target<HookFn>();
        return fn && *fn == &MaterialCopyHook::CopyColors;
    });
}

void MaterialCopyHook::Install(Engine& engine) {
    if (!IsInstalled(engine))
        engine.AddCopyHook(static_cast<HookFn>(&MaterialCopyHook::CopyColors));
}

void MaterialCopyHook::CopyColors(const GameObject& source, GameObject& copy) {
    auto from = source.GetComponents<MeshRenderer>();
    auto to = copy.GetComponents<MeshRenderer>();
    std::size_t n = std::min(from.size(), to.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& src = from[i]->Materials();
        const auto& dst = to[i]->Materials();
        std::size_t m = std::min(src.size(), dst.size());
        // A material that both objects share already has the right colour and is skipped.
        for (std::size_t j = 0; j < m; ++j)
            if (dst[j] != src[j]) dst[j]->SetColor(src[j]->GetColor());
    }
}

}  // namespace petri::engine
