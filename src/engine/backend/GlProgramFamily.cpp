/*
 * Keeps uniform values on the CPU and sends them to GL only when a program is about to draw. Set
 * stores a value under a rising version number, and Apply picks a variant from the switch values,
 * builds it if needed, binds it and sends the values newer than that program has seen. Build must
 * come first, as it sizes the variant table and resets the stored values.
 */
#include "engine/backend/GlProgramFamily.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace petri::engine::backend {

namespace {

// The source with `#define SWITCH_<name> <value>` lines after its version line.
std::string WithSwitches(const std::string& source, const std::string& defines) {
    // GLSL wants the version line ahead of the defines, so they go in right after the first
    // newline.
    const std::size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos) return source + "\n" + defines;
    return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
}

}  // namespace

bool GlProgramFamily::Build(const std::string& programName, const char* vertexSource,
                            const char* fragmentSource, std::vector<Switch> switchList) {
    name = programName;
    vertex = vertexSource;
    fragment = fragmentSource;
    switches = std::move(switchList);
    // A switch that was never set counts as 0, which is also GL's initial value for a uniform.
    switchValue.assign(switches.size(), 0);
    switchSlot.assign(switches.size(), -1);
    // One variant per combination: switches with 2, 7 and 2 values give 28.
    std::size_t count = 1;
    for (const Switch& s : switches) count *= static_cast<std::size_t>(std::max(s.values, 1));
    variants.clear();
    variants.resize(count);
    values.clear();
    version = 0;
    generalState = Variant{};
    return general.Build(name, vertexSource, fragmentSource);
}

// The returned reference is good only until the next new uniform, which may move the vector. The
// version rises even when the same value is set again, so that value is sent again.
GlProgramFamily::Value& GlProgramFamily::Slot(const char* uniform, Kind kind) {
    for (Value& v : values)
        if (v.name == uniform) {
            v.kind = kind;
            v.version = ++version;
            return v;
        }
    Value& v = values.emplace_back();
    v.name = uniform;
    v.kind = kind;
    v.version = ++version;
    return v;
}

void GlProgramFamily::Set(const char* uniform, int value) {
    // A switch is stored as an ordinary value too, because the general program reads it as a
    // uniform.
    Slot(uniform, Kind::Int).integer = value;
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i].name == uniform) switchValue[i] = value;
}

void GlProgramFamily::Set(const char* uniform, float value) {
    Slot(uniform, Kind::Float).data[0] = value;
}

void GlProgramFamily::Set(const char* uniform, const Vec2& v) {
    std::memcpy(Slot(uniform, Kind::Vec2).data.data(), glm::value_ptr(v), sizeof(float) * 2);
}

void GlProgramFamily::Set(const char* uniform, const Vec3& v) {
    std::memcpy(Slot(uniform, Kind::Vec3).data.data(), glm::value_ptr(v), sizeof(float) * 3);
}

void GlProgramFamily::Set(const char* uniform, const Vec4& v) {
    std::memcpy(Slot(uniform, Kind::Vec4).data.data(), glm::value_ptr(v), sizeof(float) * 4);
}

void GlProgramFamily::Set(const char* uniform, const Mat4& m) {
    std::memcpy(Slot(uniform, Kind::Mat4).data.data(), glm::value_ptr(m), sizeof(float) * 16);
}

void GlProgramFamily::Set(const char* uniform, const glm::mat3& m) {
    std::memcpy(Slot(uniform, Kind::Mat3).data.data(), glm::value_ptr(m), sizeof(float) * 9);
}

// Reads the switch values as digits of a mixed-radix number, the first switch most significant.
// With sizes 2, 7, 2 and values 1, 4, 1 the index goes 1, then 1*7+4 = 11, then 11*2+1 = 23.
std::size_t GlProgramFamily::VariantIndex() const {
    std::size_t index = 0;
    for (std::size_t i = 0; i < switches.size(); ++i) {
        const int n = std::max(switches[i].values, 1);
        const int v = switchValue[i];
        if (v < 0 || v >= n) return variants.size();  // no fixed variant: the general one
        index = index * static_cast<std::size_t>(n) + static_cast<std::size_t>(v);
    }
    return index;
}

// The program must already be current, since glUniform calls write to the bound one.
void GlProgramFamily::Give(GlProgram& program, std::vector<GLint>& locations,
                           std::uint64_t seen) {
    // Entries match `values` by position, which holds because values are only appended between
    // builds; just the new ones are looked up.
    if (locations.size() < values.size()) {
        const std::size_t from = locations.size();
        locations.resize(values.size());
        for (std::size_t i = from; i < values.size(); ++i)
            locations[i] = program.Location(values[i].name.c_str());
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        // A switch fixed as a constant in a variant has no location there and is skipped here.
        if (v.version <= seen || locations[i] < 0) continue;
        const GLint at = locations[i];
        const float* d = v.data.data();
        switch (v.kind) {
            case Kind::Int: glUniform1i(at, v.integer); break;
            case Kind::Float: glUniform1f(at, d[0]); break;
            case Kind::Vec2: glUniform2f(at, d[0], d[1]); break;
            case Kind::Vec3: glUniform3f(at, d[0], d[1], d[2]); break;
            case Kind::Vec4: glUniform4f(at, d[0], d[1], d[2], d[3]); break;
            case Kind::Mat3: glUniformMatrix3fv(at, 1, GL_FALSE, d); break;
            case Kind::Mat4: glUniformMatrix4fv(at, 1, GL_FALSE, d); break;
        }
    }
}

void GlProgramFamily::Apply() {
    const std::size_t index = VariantIndex();
    Variant* variant = variantsUsed && index < variants.size() ? &variants[index] : nullptr;
    // The failed flag stops a broken variant from being compiled again at every draw.
    if (variant && !variant->program && !variant->failed) {
        std::string defines;
        for (std::size_t i = 0; i < switches.size(); ++i)
            defines += "#define SWITCH_" + switches[i].name + " " +
                       std::to_string(switchValue[i]) + "\n";
        auto program = std::make_unique<GlProgram>();
        if (program->Build(name + " " + defines, WithSwitches(vertex, defines).c_str(),
                           WithSwitches(fragment, defines).c_str()))
            variant->program = std::move(program);
        else
            variant->failed = true;
    }
    if (!variant || !variant->program) {
        general.Use();
        Give(general, generalState.locations, generalState.seen);
        // GL keeps uniforms per program, so each one tracks what it has seen. If this one stopped
        // at version 5 and the family is now at 8, only values with versions 6 to 8 are sent.
        generalState.seen = version;
        return;
    }
    variant->program->Use();
    Give(*variant->program, variant->locations, variant->seen);
    variant->seen = version;
}

}  // namespace petri::engine::backend
