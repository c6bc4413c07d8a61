/*
 * Compiles a vertex and fragment shader, links them into one GL program and keeps that program's
 * uniform locations by name. Build leaves the held program and its cache alone until the new one
 * has linked, so a failed rebuild keeps the old program usable. The Set overloads write to
 * whichever program is current in GL, so Use must come first.
 */
#include "engine/backend/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace petri::engine::backend {

namespace {

#ifdef __EMSCRIPTEN__
// The shaders are written for OpenGL 3.3 core; OpenGL ES 3.00 reads the same language once
// the version line names it and the default precisions are given.
std::string ForThisGl(const char* source) {
    std::string text(source);
    const std::string desktop = "#version 330 core";
    const std::string es =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "precision highp sampler2D;";
    // Only a source that starts with exactly this line is changed; the newline after it stays, so
    // the precision lines end cleanly.
    if (text.compare(0, desktop.size(), desktop) == 0) text.replace(0, desktop.size(), es);
    return text;
}
#else
std::string ForThisGl(const char* source) { return source; }
#endif

// Returns 0 on failure, with the shader object already deleted, so the caller frees only non-zero
// results.
GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    const std::string text = ForThisGl(source);
    const char* code = text.c_str();
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so an empty log still reads as a terminated string.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Debug("GL: shader " + name + " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aNormal");
    glBindAttribLocation(p, 2, "aUv");
    glLinkProgram(p);
    // GL only marks an attached shader for deletion; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(p, length, nullptr, text.data());
        Log::Debug("GL: program " + name + " does not link: " + text.data());
        glDeleteProgram(p);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = p;
    // Locations belong to one linked program and may differ in the next.
    locations.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(program, uniform);
    // A -1 is cached too, so an absent uniform is looked up once.
    locations.emplace(uniform, loc);
    return loc;
}

void GlProgram::Set(const char* uniform, const Mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::Set(const char* uniform, const glm::mat3& m) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace petri::engine::backend
