#pragma once
// A linked GLSL program with cached uniform locations.

#include "engine/backend/Gl.h"

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace petri::engine::backend {

/// Compiles and links a vertex + fragment shader pair ("#version 330 core" sources that
/// stay within what OpenGL ES 3.0 also accepts). Needs a current GL context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Builds the program; on failure logs the compiler's message and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(program); }
    bool IsValid() const { return program != 0; }

    /// Location of a uniform (-1 when the program does not use it; GL ignores -1).
    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const Vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const Vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const Vec4& v) {
        glUniform4f(Location(uniform), v.x, v.y, v.z, v.w);
    }
    void Set(const char* uniform, const Color& c) {
        glUniform4f(Location(uniform), c.r, c.g, c.b, c.a);
    }
    void Set(const char* uniform, const Mat4& m);
    void Set(const char* uniform, const glm::mat3& m);

private:
    GLuint program = 0;
    std::unordered_map<std::string, GLint> locations;
};

}  // namespace petri::engine::backend
