/*
 * Holds a surface's colour, shading model and named properties. A float set by name goes into a
 * searched list and, when the name is one of kParamNames, also into a numbered slot that Get reads
 * without comparing strings. Both reads agree because SetFloat updates the two together. The name
 * "_Color" is routed to the main colour and never enters the map.
 */
#include "engine/render/Material.h"

#include <iterator>

#include "engine/render/RenderTexture.h"

namespace petri::engine {

namespace {
constexpr const char* kMainColor = "_Color";
// In the order of Material::Param.
constexpr std::string_view kParamNames[] = {"_Emission", "_Wobble",    "_Beat",  "_BeatOffset",
                                            "_Radius",   "_Fragments", "_Inner", "_Strength"};
}

Material::Material(const Color& color, bool blended, Shader shader)
    : color(color), blended(blended), shader(shader) {}

std::shared_ptr<Material> Material::Create(const Color& color, bool blended, Shader shader) {
    return std::make_shared<Material>(color, blended, shader);
}

// Copies field by field, so a field added to the class has to be added here as well. The texture
// itself stays shared between both materials.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(color, blended, shader);
    copy->colors = colors;
    copy->floats = floats;
    copy->params = params;
    copy->paramsSet = paramsSet;
    copy->mainTexture = mainTexture;
    copy->renderQueue = renderQueue;
    return copy;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    if (name == kMainColor) return color;
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == kMainColor) {
        color = value;
        return;
    }
    colors[name] = value;
}

const float* Material::FindFloat(std::string_view name) const {
    for (const auto& [key, value] : floats)
        if (key == name) return &value;
    return nullptr;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const float* value = FindFloat(name);
    return value ? *value : fallback;
}

std::string_view Material::NameOf(Param param) {
    static_assert(std::size(kParamNames) == kParams);
    return kParamNames[static_cast<std::size_t>(param)];
}

void Material::SetFloat(const std::string& name, float value) {
    for (std::size_t i = 0; i < kParams; ++i)
        if (kParamNames[i] == name) {
            // Setting "_Beat" to 0 writes params[2] and turns on bit 2 (value 4), so Get returns
            // the stored 0 instead of the fallback.
            params[i] = value;
            paramsSet |= 1u << i;
        }
    for (auto& [key, held] : floats)
        if (key == name) {
            held = value;
            return;
        }
    floats.emplace_back(name, value);
}

bool Material::HasProperty(const std::string& name) const {
    return name == kMainColor || colors.count(name) > 0 || FindFloat(name) != nullptr;
}

}  // namespace petri::engine
