#include "level_objects/LevelDebugShapes.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/ui/DebugGui.h"

#include <cstdio>

namespace rk {

LevelDebugShapes& LevelDebugShapes::Of(Scene& scene) {
    if (auto* shapes = scene.GetSystem<LevelDebugShapes>()) return *shapes;
    return static_cast<LevelDebugShapes&>(scene.AddSystem(std::make_unique<LevelDebugShapes>()));
}

void LevelDebugShapes::BeginPassIfNew(const Component& source) {
    const std::uint64_t frame = source.GetTime().FrameCount();
    if (frame == frame_) return;
    frame_ = frame;
    lines_.clear();
    cubes_.clear();
}

void LevelDebugShapes::Line(const Component& source, Vec3 from, Vec3 to, Rgba color) {
    BeginPassIfNew(source);
    lines_.push_back({from, to, color});
    char text[160];
    std::snprintf(text, sizeof text, "%s line (%.2f, %.2f, %.2f) -> (%.2f, %.2f, %.2f)", source.Owner().Name().c_str(), from.x, from.y, from.z, to.x,
                  to.y, to.z);
    ui::GetDebugGui(source).Label(text);
}

void LevelDebugShapes::Cube(const Component& source, Vec3 center, float edge, Rgba color) {
    BeginPassIfNew(source);
    cubes_.push_back({center, edge, color});
    char text[160];
    std::snprintf(text, sizeof text, "%s cube %.2f at (%.2f, %.2f, %.2f) rgb(%.1f, %.1f, %.1f)", source.Owner().Name().c_str(), edge, center.x,
                  center.y, center.z, color.r, color.g, color.b);
    ui::GetDebugGui(source).Label(text);
}

} // namespace rk
