/*
 * Records debug lines and cubes per scene and draws them at once through the scene's camera. Line
 * and Cube each start a new pass if the frame has changed, store the shape, project its segments
 * to the screen and add a text label. The stored lists therefore stay readable until the first
 * shape of a later frame clears them.
 */
#include "level_objects/LevelDebugShapes.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/DebugGui.h"

#include <cstdio>

namespace rk {

LevelDebugShapes& LevelDebugShapes::Of(Scene& scene) {
    if (auto* shapes = scene.GetSystem<LevelDebugShapes>()) return *shapes;
    return static_cast<LevelDebugShapes&>(scene.AddSystem(std::make_unique<LevelDebugShapes>()));
}

void LevelDebugShapes::BeginPassIfNew(const Component& source) {
    const std::uint64_t frame = source.GetTime().FrameCount();
    // Only the first shape of a frame gets past this check; later ones join the same pass. In a
    // frame that adds no shapes nothing is cleared, and the older lists remain.
    if (frame == frame_) return;
    frame_ = frame;
    lines_.clear();
    cubes_.clear();
}

void LevelDebugShapes::Draw(const Component& source, Vec3 from, Vec3 to, Rgba color) {
    const Camera* camera = source.GetScene().Find<Camera>();
    if (!camera) return;
    const Vec3 a = camera->WorldToScreenPoint(from);
    const Vec3 b = camera->WorldToScreenPoint(to);
    // A segment with either end at zero or negative depth is dropped whole, not clipped.
    if (a.z <= 0 || b.z <= 0) return;
    ui::GetDebugGui(source).ScreenLine({a.x, a.y}, {b.x, b.y}, color);
}

void LevelDebugShapes::Line(const Component& source, Vec3 from, Vec3 to, Rgba color) {
    BeginPassIfNew(source);
    lines_.push_back({from, to, color});
    Draw(source, from, to, color);
    char text[160];
    std::snprintf(text, sizeof text, "%s line (%.2f, %.2f, %.2f) -> (%.2f, %.2f, %.2f)", source.Owner().Name().c_str(), from.x, from.y,
                  from.z, to.x, to.y, to.z);
    ui::GetDebugGui(source).Label(text);
}

void LevelDebugShapes::Cube(const Component& source, Vec3 center, float edge, Rgba color) {
    BeginPassIfNew(source);
    cubes_.push_back({center, edge, color});
    const float h = edge / 2;
    for (int axis = 0; axis < 3; ++axis) {
        // The four edges along this axis, at the corners of the square across it.
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 offset{0, 0, 0};
            // The two bits of corner choose the signs on the other two axes. With edge 2, axis 0
            // and corner 1, the offset is (0, 1, -1) and the edge runs from (-1, 1, -1) to (1, 1,
            // -1) around the center.
            offset[(axis + 1) % 3] = (corner & 1) ? h : -h;
            offset[(axis + 2) % 3] = (corner & 2) ? h : -h;
            Vec3 from = center + offset, to = center + offset;
            from[axis] -= h;
            to[axis] += h;
            Draw(source, from, to, color);
        }
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s cube %.2f at (%.2f, %.2f, %.2f) rgb(%.1f, %.1f, %.1f)", source.Owner().Name().c_str(), edge,
                  center.x, center.y, center.z, color.r, color.g, color.b);
    ui::GetDebugGui(source).Label(text);
}

} // namespace rk
