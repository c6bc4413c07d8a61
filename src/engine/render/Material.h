#pragma once
// Surface appearance of a mesh renderer: an RGBA colour, opaque or blended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {

class RenderTexture;

/// A material. Owned through std::shared_ptr: one material may be shared by many
/// renderers (changing it changes all of them) or each renderer may hold its own copy
/// (see Clone and MeshRenderer::MakeMaterialsUnique). It is an engine Object, so tweens and
/// others can hold a Handle<Material> that reads null once the last owner lets go.
class Material : public Object, public IColorTarget {
public:
    /// Shading models the backend knows. Lit: directional lights plus ambient. Unlit: the
    /// colour as is. FishEye: a full-screen lens pass (camera post effect; "_Strength").
    /// Ground: a lit floor with a soft procedural grain and a bright raised edge at
    /// "_Radius" from the world's centre (a gel meeting its glass). Glass: lit, with a
    /// highlight where the light glances off and brighter edges. Soft: lit with wrapped
    /// light and a rim light so an outline reads against a dark floor; its surface ripples
    /// by "_Wobble" (a share of the mesh's radius) as its model's animation clock runs,
    /// and a thin part with "_Beat" bends with that clock instead (see Beat).
    /// Shell: a blended bubble bright at its rim and clear in the middle, broken into
    /// fragments by "_Fragments" (0..1) as its alpha fades. Band: a flat ring drawn on a
    /// card (MeshFactory::Plane), from "_Inner" (a share of the card's half width) out to
    /// the card's edge; nothing shows outside it.
    enum class Shader { Lit, Unlit, FishEye, Ground, Glass, Soft, Shell, Band };

    Material() = default;
    explicit Material(const Color& color, bool blended = false, Shader shader = Shader::Lit);
    /// Convenience: a new shared material.
    static std::shared_ptr<Material> Create(const Color& color, bool blended = false,
                                            Shader shader = Shader::Lit);
    /// A new material with the same colour, flags and properties.
    std::shared_ptr<Material> Clone() const;

    /// The main colour ("_Color").
    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }

    /// Blended materials are drawn after opaque ones, back to front, with alpha blending
    /// and without writing depth. Opaque materials ignore alpha when drawing.
    bool IsBlended() const { return blended; }
    void SetBlended(bool value) { blended = value; }

    Shader GetShader() const { return shader; }
    void SetShader(Shader value) { shader = value; }

    /// Named colour properties; "_Color" is the main colour. Unknown names read `fallback`.
    Color GetColor(const std::string& name, const Color& fallback = Color::White()) const;
    void SetColor(const std::string& name, const Color& value);
    /// Named float properties ("_Strength", "_Emission"). Unknown names read `fallback`.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(const std::string& name, float value);

    /// The float properties the renderer reads for every drawn item, each kept in a slot
    /// of its own when set, so a draw reads it without comparing names.
    enum class Param { Emission, Wobble, Beat, BeatOffset, Radius, Fragments, Inner, Strength };
    /// The property's name ("_Emission", "_Wobble", "_Beat", "_BeatOffset", "_Radius",
    /// "_Fragments", "_Inner", "_Strength").
    static std::string_view NameOf(Param param);
    /// The same value GetFloat(NameOf(param), fallback) reads.
    float Get(Param param, float fallback = 0.0f) const {
        const auto at = static_cast<std::size_t>(param);
        return (paramsSet >> at) & 1u ? params[at] : fallback;
    }
    bool HasProperty(const std::string& name) const;

    /// Optional texture (a camera's render texture, for example); null means plain colour.
    std::shared_ptr<RenderTexture> mainTexture;

    /// Lower values draw first among blended materials at the same distance.
    int renderQueue = 0;

private:
    Color color = Color::White();
    bool blended = false;
    Shader shader = Shader::Lit;
    std::map<std::string, Color> colors;
    // A few names at most, searched in place: a draw reads properties of every item each
    // frame, and a tree of strings (with a string built for each read) cost more than
    // the drawing it fed.
    std::vector<std::pair<std::string, float>> floats;
    const float* FindFloat(std::string_view name) const;
    static constexpr std::size_t kParams = 8;
    std::array<float, kParams> params{};
    std::uint32_t paramsSet = 0;
};

}  // namespace petri::engine
