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
    /// Keeps the parts for Ensure and compiles nothing yet: a software GL compiles in its link
    /// step, so programs a frame does not draw with should not cost the start. The parts must
    /// outlive the program (string literals do).
    void Define(std::string name, std::initializer_list<const char*> vertexParts, std::initializer_list<const char*> fragmentParts);
    /// Builds the defined program the first time it is asked for; false when it did not build
    /// (the error is logged once, and later calls do not retry).
    bool Ensure();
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
    std::optional<std::string> BuildParts(const std::string& name, const std::vector<const char*>& vertexParts,
                                          const std::vector<const char*>& fragmentParts);

    unsigned id_ = 0;
    std::vector<std::pair<const char*, int>> locations_;
    std::string name_;
    std::vector<const char*> vertexParts_, fragmentParts_;
    bool failed_ = false;
};

} // namespace rk
