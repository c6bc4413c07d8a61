/*
 * Holds the main colour in its own field and other named properties in two maps, one for colours
 * and one for floats. The named colour calls test for "_Color" first, so that name is not stored
 * in the map and both kinds of call reach the same value.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"

namespace petri::engine {

namespace {
constexpr const char* kMainColor = "_Color";
}

Material::Material(const Color& color, bool blended, Shader shader)
    : color(color), blended(blended), shader(shader) {}

std::shared_ptr<Material> Material::Create(const Color& color, bool blended, Shader shader) {
    return std::make_shared<Material>(color, blended, shader);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(color, blended, shader);
    // The constructor covers only colour, blending and shader, so the other fields are copied by
    // hand, and a new field needs a line here. The texture pointer is copied, not the texture.
    copy->colors = colors;
    copy->floats = floats;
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

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats[name] = value; }

bool Material::HasProperty(const std::string& name) const {
    return name == kMainColor || colors.count(name) > 0 || floats.count(name) > 0;
}

}  // namespace petri::engine
