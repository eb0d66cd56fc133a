/*
 * Builds GLSL programs from source parts and sets their uniforms through a cache of locations.
 * Build compiles at once, while Ensure compiles later from the parts Define kept; both go through
 * BuildParts, which replaces the current program only after a successful link. The setters look a
 * location up in this program but write to the one in use, so Use comes before them.
 */
#include "platform/render/GlProgram.h"

#include "platform/core/Log.h"

#include <epoxy/gl.h>

#include <cstring>

namespace rk {

namespace {

// On success `out` holds a shader the caller must delete and the result is empty; on failure the
// shader is already deleted, `out` is 0 and the result carries the log.
std::optional<std::string> Compile(GLenum stage, const std::vector<const char*>& parts, GLuint& out) {
    std::vector<const char*> sources{"#version 330 core\n"};
    sources.insert(sources.end(), parts.begin(), parts.end());
    out = glCreateShader(stage);
    glShaderSource(out, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return std::nullopt;
    GLint length = 0;
    glGetShaderiv(out, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the buffer is never empty; `c_str()` below cuts the text at the
    // terminating zero.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(out, length, nullptr, log.data());
    glDeleteShader(out);
    out = 0;
    return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::optional<std::string> GlProgram::Build(const std::string& name, std::initializer_list<const char*> vertexParts,
                                            std::initializer_list<const char*> fragmentParts) {
    return BuildParts(name, std::vector<const char*>(vertexParts), std::vector<const char*>(fragmentParts));
}

void GlProgram::Define(std::string name, std::initializer_list<const char*> vertexParts, std::initializer_list<const char*> fragmentParts) {
    name_ = std::move(name);
    vertexParts_.assign(vertexParts);
    fragmentParts_.assign(fragmentParts);
    // Lets Ensure try again after an earlier failed build.
    failed_ = false;
}

bool GlProgram::Ensure() {
    if (id_) return true;
    if (failed_ || vertexParts_.empty()) return false;
    if (auto error = BuildParts(name_, vertexParts_, fragmentParts_)) {
        failed_ = true;
        Log::Error("renderer: " + *error);
        return false;
    }
    return true;
}

std::optional<std::string> GlProgram::BuildParts(const std::string& name, const std::vector<const char*>& vertexParts,
                                                 const std::vector<const char*>& fragmentParts) {
    GLuint vs = 0, fs = 0;
    if (auto error = Compile(GL_VERTEX_SHADER, vertexParts, vs)) return name + ": " + *error;
    if (auto error = Compile(GL_FRAGMENT_SHADER, fragmentParts, fs)) {
        glDeleteShader(vs);
        return name + ": " + *error;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they go when the program does, so neither path
    // below has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        return name + ": link: " + log.c_str();
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to the program they were read from, so they must not outlive it.
    locations_.clear();
    return std::nullopt;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) {
    // Compares addresses first, which is cheap when a call site passes the same literal each
    // frame; the second loop finds equal text at another address and so avoids a double entry.
    for (const auto& [key, location] : locations_)
        if (key == name) return location;
    for (const auto& [key, location] : locations_)
        if (std::strcmp(key, name) == 0) return location;
    const int location = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is kept too; GL ignores writes to that location.
    locations_.emplace_back(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
void GlProgram::Set(const char* name, float x, float y) { glUniform2f(Uniform(name), x, y); }
void GlProgram::Set(const char* name, float x, float y, float z) { glUniform3f(Uniform(name), x, y, z); }
void GlProgram::Set(const char* name, float x, float y, float z, float w) { glUniform4f(Uniform(name), x, y, z, w); }
void GlProgram::SetMatrix4(const char* name, const float* m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m); }
void GlProgram::SetMatrix3(const char* name, const float* m) { glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, m); }

} // namespace rk
