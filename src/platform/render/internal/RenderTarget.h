#pragma once

namespace rk {

/// An offscreen framebuffer (GL context required): one colour attachment and optionally a
/// depth attachment, as textures, or as multisampled renderbuffers that are resolved by
/// blitting into a single-sampled target.
class RenderTarget {
public:
    /// Rg8: two 8-bit channels, for baked values that need no colour or range.
    enum class Format : int { Rgba8 = 0, Rgba16F = 1, Rg8 = 2 };

    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the attachments when anything differs from what exists; true when complete.
    bool Ensure(int width, int height, Format format, bool depth, int samples = 0);
    /// A depth-only target whose depth texture compares against a reference (shadow maps).
    bool EnsureShadow(int size);
    void Destroy();

    /// Binds it for drawing and sets the viewport to its size.
    void Bind() const;
    /// Copies colour (and depth when both have it) into `to`, resolving multisampling.
    void BlitTo(const RenderTarget& to, bool depth) const;

    unsigned Framebuffer() const { return fbo_; }
    unsigned ColorTexture() const { return color_; }
    unsigned DepthTexture() const { return depth_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    bool renderbuffers_ = false;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    Format format_ = Format::Rgba8;
    bool hasDepth_ = false;
    bool shadow_ = false;
};

} // namespace rk
