#pragma once

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <vector>

namespace rk {

class Component;

/// The guide shapes that level objects show in the debug overlay pass (force directions of
/// wind zones and spawners, robot markers): one collection per scene, off by default. While
/// `enabled`, each object adds its shapes in its OnDebugOverlay; they are drawn as lines over
/// the picture, seen through the scene's camera, and each is also listed as a line of text of
/// the debug overlay; the collection holds the shapes of the latest pass.
class LevelDebugShapes : public SceneSystem {
public:
    /// A segment in world space.
    struct Line {
        Vec3 from{0, 0, 0};
        Vec3 to{0, 0, 0};
        Rgba color{1, 1, 1, 1};
    };
    /// An axis-aligned cube outline in world space.
    struct Cube {
        Vec3 center{0, 0, 0};
        float edge = 1;
        Rgba color{1, 1, 1, 1};
    };

    /// Whether the shapes are collected and shown (false unless switched on).
    bool enabled = false;

    /// The collection of `scene`, made on first use.
    static LevelDebugShapes& Of(Scene& scene);

    /// Adds a shape of `source` to this frame's pass.
    void Line(const Component& source, Vec3 from, Vec3 to, Rgba color);
    void Cube(const Component& source, Vec3 center, float edge, Rgba color);

    /// The shapes of the latest debug overlay pass.
    const std::vector<struct Line>& Lines() const { return lines_; }
    const std::vector<struct Cube>& Cubes() const { return cubes_; }

private:
    void BeginPassIfNew(const Component& source);
    /// Draws a world segment through the scene's camera (parts behind it are not drawn).
    static void Draw(const Component& source, Vec3 from, Vec3 to, Rgba color);
    std::vector<struct Line> lines_;
    std::vector<struct Cube> cubes_;
    std::uint64_t frame_ = 0;
};

} // namespace rk
