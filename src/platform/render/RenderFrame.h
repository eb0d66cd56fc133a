#pragma once

#include "platform/core/Math.h"

#include <glm/mat4x4.hpp>

namespace rk {

/// Where a frame is seen from: the camera's matrices (shake included) and its image size.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    float nearPlane = 0.3f;
    float farPlane = 1000;
    int width = 1; ///< pixels
    int height = 1;
};

/// The main light of a frame, as the sky and the sun shafts need it.
struct FrameSun {
    Vec3 direction{0.3f, -0.8f, 0.5f}; ///< the way its light travels, unit length
    Vec3 radiance{0, 0, 0}; ///< colour × intensity; zero when the scene has no main light
    bool present = false;
};

/// The parts of a drawn frame that RenderModule::SetPassTiming times, in drawing order.
enum class FramePass { Shadow, Clouds, Opaque, Sky, Transparent, Sprites, Post, Overlay, Present, Count };
inline constexpr int kFramePassCount = static_cast<int>(FramePass::Count);
inline constexpr const char* kFramePassNames[kFramePassCount] = {"shadow",  "clouds", "opaque",  "sky",    "transparent",
                                                                 "sprites", "post",   "overlay", "present"};

/// What the last drawn frame cost (for the benchmark and the performance overlay).
struct RenderStats {
    int drawCalls = 0; ///< every draw of the frame: scene, shadow, sky, sprites, post passes
    long long triangles = 0; ///< triangles submitted, shadow pass included
    int shadowDrawCalls = 0;
    int culledObjects = 0; ///< renderers skipped as outside the view
    int particles = 0;
    int trailSegments = 0;
    int postPasses = 0;
    /// Milliseconds of each pass, the GPU waited for after each; zero unless pass timing is on.
    float passMs[kFramePassCount] = {};
    /// Processor time of the whole process (the renderer's threads included) in each pass, in
    /// milliseconds: the work a pass costs, which a busy machine does not inflate as it does
    /// the wall time. Zero unless pass timing is on.
    float passCpuMs[kFramePassCount] = {};

    void Reset() { *this = RenderStats{}; }
};

} // namespace rk
