#pragma once
// One shader source compiled once per value of its switch uniforms, used as one program.

#include "engine/backend/Gl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/GlProgram.h"
#include "engine/core/Math.h"

namespace petri::engine::backend {

/// A program whose integer "switch" uniforms (a style number, a texture on or off) pick a
/// variant compiled with that value fixed, so the shader keeps only the branch it takes. A
/// software rasteriser runs every branch of a shader for every pixel whatever its uniforms
/// say; a fixed value lets the compiler drop the others.
///
/// To the caller it is one program: every value set holds for whichever variant draws,
/// and the switches' values choose that variant. Set the uniforms, then Apply() right
/// before the draw call: it makes the chosen variant current and hands it the values it
/// has not seen yet.
///
/// The source must read each switch through `SWITCH_<name>` when that macro is defined:
///     #ifdef SWITCH_uStyle
///     const int uStyle = SWITCH_uStyle;
///     #else
///     uniform int uStyle;
///     #endif
/// Variants are built the first time they are drawn with; the general program (no value
/// fixed) is built at once, as the check that the sources compile, and draws any value
/// outside a switch's range or a variant that does not build.
class GlProgramFamily {
public:
    struct Switch {
        std::string name;
        int values = 1;  // fixed variants exist for 0 .. values-1
    };

    GlProgramFamily() = default;
    GlProgramFamily(const GlProgramFamily&) = delete;
    GlProgramFamily& operator=(const GlProgramFamily&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::vector<Switch> switches);
    bool IsValid() const { return general.IsValid(); }

    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, const Vec2& v);
    void Set(const char* uniform, const Vec3& v);
    void Set(const char* uniform, const Vec4& v);
    void Set(const char* uniform, const Color& c) { Set(uniform, Vec4(c.r, c.g, c.b, c.a)); }
    void Set(const char* uniform, const Mat4& m);
    void Set(const char* uniform, const glm::mat3& m);

    /// With false, every draw uses the general program (to compare pictures with it).
    void SetVariantsUsed(bool on) { variantsUsed = on; }

    /// Makes the variant for the switches' current values the bound program, with every
    /// value set so far.
    void Apply();

private:
    enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat3, Mat4 };
    struct Value {
        std::string name;
        Kind kind = Kind::Int;
        std::array<float, 16> data{};
        int integer = 0;
        std::uint64_t version = 0;
    };
    struct Variant {
        std::unique_ptr<GlProgram> program;  // null until first drawn with; see `failed`
        bool failed = false;
        std::uint64_t seen = 0;  // the values with a later version are not given yet
        std::vector<GLint> locations;  // per value, filled as values appear
    };

    Value& Slot(const char* uniform, Kind kind);
    std::size_t VariantIndex() const;
    void Give(GlProgram& program, std::vector<GLint>& locations, std::uint64_t seen);

    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<Switch> switches;
    std::vector<int> switchValue;  // the switches' current values
    std::vector<int> switchSlot;   // their places in `values`, -1 before first set
    GlProgram general;
    Variant generalState;
    std::vector<Variant> variants;
    std::vector<Value> values;
    std::uint64_t version = 0;
    bool variantsUsed = true;
};

}  // namespace petri::engine::backend
