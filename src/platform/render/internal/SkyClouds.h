#pragma once

#include "RenderTarget.h"
#include "platform/core/Math.h"
#include "platform/render/GlProgram.h"

#include <optional>
#include <string>

namespace rk {

struct RenderStats;
class Sky;

/// The sky's clouds, baked (GL context required): five octaves of noise, twice per texel, are
/// too dear to evaluate for every sky pixel of every frame, so they live in a map of the upper
/// half of the sky that the sky pass samples. The map is baked whole when the clouds' look
/// changes (cover, the sun's direction, a jump of the drift) and, as the clouds drift, rebaked
/// a band of rows every kFramesPerBand frames, so no frame pays for all of it; while game time
/// stands still it is baked whole for that moment, so still frames compare equal. A texel moves
/// about one per second of drift at the default speed; a full rebake takes (kBands − 1) ×
/// kFramesPerBand + 1 frames. A band is a pass of its own, and a software renderer pays for a
/// pass about as much again as for a band of 64 rows: four bands of 256 rows, one every fourth
/// frame (a rebake in 13 frames), cost less than sixteen of 64 rows, one every frame (16).
class SkyClouds {
public:
    /// Texels per side of the map: the sky pass magnifies it at most about two times at 720 lines.
    static constexpr int kSize = 1024;
    /// Bands of rows a drift rebake is spread over.
    static constexpr int kBands = 4;
    /// Frames from one band to the next.
    static constexpr int kFramesPerBand = 4;

    /// Builds the bake program; GL's message when it does not compile.
    std::optional<std::string> Init(unsigned emptyVertexArray);
    /// Brings the map up to date for `sky` lit from `sunDirection` with the drift `offset`
    /// (sky units). Binds its own framebuffer: call it before the frame's target is bound.
    void Update(const Sky& sky, Vec3 sunDirection, Vec2 offset, RenderStats& stats);
    /// The map (RG8, linear filtering).
    unsigned Texture() const { return map_.ColorTexture(); }

private:
    void Bake(int firstRow, int rows, RenderStats& stats);

    GlProgram bake_;
    RenderTarget map_;
    unsigned emptyVertexArray_ = 0;
    bool valid_ = false;
    float cover_ = -1;
    Vec2 sunXZ_{0, 0};
    Vec2 offset_{0, 0}; ///< drift of the bands baked so far
    Vec2 lastOffset_{0, 0}; ///< drift asked for by the previous frame
    int nextBand_ = kBands; ///< band of the rebake in progress; kBands: none
    int framesToBand_ = 0; ///< frames until the rebake's next band
};

} // namespace rk
