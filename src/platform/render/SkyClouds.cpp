#include "SkyClouds.h"

#include "ShaderSources.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sky.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {

/// Drift (sky units) after which the map is rebaked: under a third of a texel at the zenith.
constexpr float kStaleDrift = 0.005f;
/// Drift that is a jump, not a slide (the wrap of the drift, a new level): rebaked at once.
constexpr float kJumpDrift = 0.5f;

} // namespace

std::optional<std::string> SkyClouds::Init(unsigned emptyVertexArray) {
    emptyVertexArray_ = emptyVertexArray;
    if (auto e = bake_.Build("sky clouds", {shaders::kFullScreenVertex}, {shaders::kSkyCloudsFragment})) return e;
    return std::nullopt;
}

void SkyClouds::Bake(int firstRow, int rows, RenderStats& stats) {
    bake_.Use();
    bake_.Set("uCloudOffset", offset_.x, offset_.y);
    bake_.Set("uCloudCover", cover_);
    bake_.Set("uSunXZ", sunXZ_.x, sunXZ_.y);
    map_.Bind();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, firstRow, kSize, rows);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
    ++stats.drawCalls;
    ++stats.triangles;
}

void SkyClouds::Update(const Sky& sky, Vec3 sunDirection, Vec2 offset, RenderStats& stats) {
    const float cover = std::clamp(sky.cloudCover, 0.0f, 1.0f);
    if (cover <= 0) return;
    if (!map_.Ensure(kSize, kSize, RenderTarget::Format::Rg8, false)) return;
    const Vec2 sunXZ(-sunDirection.x, -sunDirection.z);
    const float drift = std::max(std::abs(offset.x - offset_.x), std::abs(offset.y - offset_.y));
    // Game time stands still (paused, frozen): the picture settles at once on the clouds of
    // this moment, so every still frame is the same whatever the drift before.
    const bool still = offset == lastOffset_;
    lastOffset_ = offset;
    const bool behind = drift > 0 || nextBand_ < kBands;
    if (!valid_ || cover != cover_ || glm::distance(sunXZ, sunXZ_) > 1e-4f || drift > kJumpDrift || (still && behind)) {
        cover_ = cover;
        sunXZ_ = sunXZ;
        offset_ = offset;
        Bake(0, kSize, stats);
        valid_ = true;
        nextBand_ = kBands;
        return;
    }
    if (nextBand_ >= kBands) {
        if (drift < kStaleDrift) return;
        offset_ = offset;
        nextBand_ = 0;
        framesToBand_ = 0;
    }
    if (framesToBand_ > 0) {
        --framesToBand_;
        return;
    }
    framesToBand_ = kFramesPerBand - 1;
    constexpr int kRows = kSize / kBands;
    Bake(nextBand_ * kRows, kRows, stats);
    ++nextBand_;
}

} // namespace rk
