#pragma once

#include "RenderTarget.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/RenderFrame.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rk {

class GraphicsSettings;
class MobilePostProcessing;
class Scene;

/// The post-effects of a frame (GL context required): applies the scene's active, enabled
/// image effects and fast mobile effect to the drawn frame in the fixed order of ImageEffect,
/// then maps its light levels to the screen's (filmic curve, gamma) straight into the window's
/// framebuffer, in the last pass (the mobile effect's when it is last, else a pass of its own). The intermediate targets exist only while an effect needs them.
class PostChain {
public:
    PostChain() = default;
    ~PostChain();
    PostChain(const PostChain&) = delete;
    PostChain& operator=(const PostChain&) = delete;

    /// Prepares the programs, each compiled the first time a frame uses it (an effect whose
    /// program does not build is logged and left out).
    std::optional<std::string> Init();
    /// Whether some effect of `scene` would draw a pass at these settings, so the frame has to
    /// be drawn offscreen; without one the scene can be drawn straight into the window.
    bool HasPasses(const Scene& scene, const GraphicsSettings& graphics);
    /// Lets the intermediate targets go, for frames that do not come through Apply.
    void ReleaseTargets();
    /// Runs the chain on `frame` (colour and depth) and leaves the finished picture in the
    /// default framebuffer, which is bound on return with a viewport of the frame's size.
    void Apply(const Scene& scene, const RenderTarget& frame, const RenderView& view, const FrameSun& sun, const GraphicsSettings& graphics,
               RenderStats& stats);

private:
    /// Draws one full-screen pass of `program` into `to`.
    void Pass(GlProgram& program, const RenderTarget& to, RenderStats& stats);
    /// Draws the last full-screen pass, of the program in use, into the window; unbinds the chain's textures.
    void PassToWindow(int width, int height, RenderStats& stats);
    /// Bright parts of `source` blurred, at a fraction of its size, left in `levels[0]`. With
    /// `brightAt`, the bright parts are picked out at that target's size and the first blur
    /// halves them into `levels`, so a wide glow is blurred over a quarter of the texels.
    void Glow(unsigned source, float threshold, float radius, RenderTarget* levels, RenderStats& stats, RenderTarget* brightAt = nullptr);
    RenderTarget& Next(unsigned current);
    /// Finds the scene's first active, enabled effect of each kind and its mobile effect.
    void Choose(const Scene& scene);
    /// Whether a pass of the chosen effects runs at these settings.
    bool AnyPass(const GraphicsSettings& graphics) const;
    /// Unbinds the textures the chain read.
    void Unbind();
    /// Builds `program` on its first use and points its samplers at their units.
    bool Ready(GlProgram& program);

    /// Whether a pass of the chosen image effects (the rich ones and the blur) runs: passes that
    /// draw into the ping-pong targets. The mobile effect alone reads the frame and draws the
    /// finished picture into the window itself.
    bool AnyTargetPass(const GraphicsSettings& graphics) const;
    /// Whether the chosen blur draws.
    bool BlurOn() const;

    GlProgram ambientObscurance_, depthOfField_, sunShafts_, brightPass_, gaussian_, bloomComposite_, colorCorrection_, final_;
    /// The mobile effect into the HDR target (a blur follows) or tone-mapped into the window.
    GlProgram mobileByOutput_[2];
    RenderTarget ping_[2], half_[2], quarter_, eighth_[2];
    unsigned emptyVertexArray_ = 0;
    std::vector<ImageEffect*> effects_;
    std::vector<MobilePostProcessing*> mobiles_;
    std::array<ImageEffect*, 6> chosen_{};
    MobilePostProcessing* mobileChosen_ = nullptr;
};

} // namespace rk
