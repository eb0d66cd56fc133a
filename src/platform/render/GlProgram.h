#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rk {

/// A linked GLSL program (GL context required). Uniform locations are looked up once per name
/// and kept, so setting uniforms every frame allocates nothing.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links "#version 330 core" followed by the parts of each stage; GL's
    /// compile or link log, prefixed with `name`, when it fails.
    std::optional<std::string> Build(const std::string& name, std::initializer_list<const char*> vertexParts,
                                     std::initializer_list<const char*> fragmentParts);
    /// Makes it the program in use.
    void Use() const;
    /// GL's name of the program (0 before a successful Build).
    unsigned Id() const { return id_; }

    /// The location of uniform `name` (-1 when the program has none); `name` must outlive the
    /// program (string literals do).
    int Uniform(const char* name);

    /// Sets a uniform of the program in use (int, float, vec2, vec3 or vec4).
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, float x, float y);
    void Set(const char* name, float x, float y, float z);
    void Set(const char* name, float x, float y, float z, float w);
    /// A column-major 4 × 4 or 3 × 3 matrix.
    void SetMatrix4(const char* name, const float* columnMajor);
    void SetMatrix3(const char* name, const float* columnMajor);

private:
    unsigned id_ = 0;
    std::vector<std::pair<const char*, int>> locations_;
};

} // namespace rk
