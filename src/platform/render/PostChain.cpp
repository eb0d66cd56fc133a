/*
 * Turns the rendered frame into the picture in the window through a chain of full-screen passes.
 * Apply has Choose pick the effects, then carries `current`, the texture holding the latest
 * result: a pass reads it and draws into the ping-pong target that Next returns, which becomes the
 * new `current`. The order is ambient obscurance, depth of field, sun shafts, bloom, colour
 * correction, the mobile effect, blur and the final pass. Init defines the programs and must come
 * first; Ready prepares one when it is first needed, and an effect whose program fails is left
 * out. The calls need a current OpenGL context.
 */
#include "PostChain.h"

#include "ShaderSources.h"
#include "platform/core/Scene.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/MobilePostProcessing.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace rk {

namespace {

using shaders::kExposure;

// Leaves `unit` as the active texture unit, which later texture calls then act on.
void BindTexture(int unit, unsigned texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

PostChain::~PostChain() {
    // Zero means Init has not made the vertex array. Deleting it needs the context to be current
    // still.
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Returns nullopt in every case: a program that cannot be made shows up later, when Ready returns
// false for it.
std::optional<std::string> PostChain::Init() {
    using namespace shaders;
    ambientObscurance_.Define("ambient obscurance", {kFullScreenVertex}, {kAmbientObscuranceFragment});
    depthOfField_.Define("depth of field", {kFullScreenVertex}, {kDepthOfFieldFragment});
    sunShafts_.Define("sun shafts", {kFullScreenVertex}, {kSunShaftsFragment});
    // The bright pass judges brightness by the display curve of kFrameOutput.
    brightPass_.Define("bright pass", {kFullScreenVertex}, {kOutputParts[0], kFrameOutput, kBrightPassFragment});
    gaussian_.Define("gaussian", {kFullScreenVertex}, {kGaussianFragment});
    bloomComposite_.Define("bloom", {kFullScreenVertex}, {kBloomCompositeFragment});
    colorCorrection_.Define("colour correction", {kFullScreenVertex}, {kColorCorrectionFragment});
    // Index 0 is the variant that draws into a target for later passes, index 1 the one that draws
    // into the window; final_ shares the output part of index 1.
    for (int output = 0; output < 2; ++output)
        mobileByOutput_[output].Define("mobile post-processing", {kFullScreenVertex},
                                       {kOutputParts[output], kFrameOutput, kMobilePostFragment});
    final_.Define("final", {kFullScreenVertex}, {kOutputParts[1], kFrameOutput, kFinalFragment});
    // The passes read no vertex buffers, but a core profile context still refuses to draw without
    // a vertex array bound.
    glGenVertexArrays(1, &emptyVertexArray_);
    return std::nullopt;
}

// Makes the program if needed and ties its samplers to fixed units: 0 the picture, 1 the depth, 2
// the glow. Sampler values stay with the program, so once is enough. The program is left in use
// only on that first call, so callers still call Use themselves.
bool PostChain::Ready(GlProgram& program) {
    if (program.Id()) return true;
    if (!program.Ensure()) return false;
    program.Use();
    program.Set("uColor", 0);
    program.Set("uDepth", 1);
    program.Set("uBloom", 2);
    return true;
}

// Refreshes chosen_ and mobileChosen_, which BlurOn, AnyTargetPass and AnyPass read, so it has to
// run before them. Of several active effects of one kind, the first that FindAll lists wins.
void PostChain::Choose(const Scene& scene) {
    chosen_.fill(nullptr);
    effects_.clear();
    scene.FindAll(effects_);
    for (ImageEffect* e : effects_) {
        // The kind is the index here and decides the static_cast elsewhere, so an effect must
        // report the kind that matches its class.
        const auto kind = static_cast<size_t>(e->EffectKind());
        if (!chosen_[kind] && e->IsActiveAndEnabled()) chosen_[kind] = e;
    }
    mobileChosen_ = nullptr;
    mobiles_.clear();
    scene.FindAll(mobiles_);
    for (MobilePostProcessing* m : mobiles_)
        if (m->IsActiveAndEnabled()) {
            mobileChosen_ = m;
            break;
        }
}

// Blur does not depend on the level's postEffects switch, unlike the effects tested in
// AnyTargetPass.
bool PostChain::BlurOn() const {
    const auto* blur = static_cast<const Blur*>(chosen_[static_cast<size_t>(ImageEffect::Kind::Blur)]);
    return blur && blur->blurSize > 0.001f;
}

// Tells whether the ping-pong targets are needed. The mobile effect is not counted: without blur
// it draws straight into the window, and with blur the answer is already true.
bool PostChain::AnyTargetPass(const GraphicsSettings& graphics) const {
    bool any = BlurOn();
    for (ImageEffect::Kind k : {ImageEffect::Kind::AmbientObscurance, ImageEffect::Kind::DepthOfField, ImageEffect::Kind::SunShafts,
                                ImageEffect::Kind::Bloom, ImageEffect::Kind::ColorCorrection})
        any = any || (graphics.CurrentLevel().postEffects && chosen_[static_cast<size_t>(k)]);
    return any;
}

bool PostChain::AnyPass(const GraphicsSettings& graphics) const { return mobileChosen_ || AnyTargetPass(graphics); }

bool PostChain::HasPasses(const Scene& scene, const GraphicsSettings& graphics) {
    Choose(scene);
    return AnyPass(graphics);
}

void PostChain::ReleaseTargets() {
    for (RenderTarget* set : {ping_, half_, eighth_})
        for (int i = 0; i < 2; ++i) set[i].Destroy();
    quarter_.Destroy();
}

// Draws one triangle over the whole target. The caller must already have put the program in use,
// set its uniforms and bound its textures.
void PostChain::Pass(GlProgram& program, const RenderTarget& to, RenderStats& stats) {
    (void)program;
    to.Bind();
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    ++stats.postPasses;
}

// Picks the target that is not being read, since sampling a texture while drawing into it is
// undefined in OpenGL. Starting from the frame's own texture, the results land in ping_[0], then
// ping_[1], then ping_[0] again.
RenderTarget& PostChain::Next(unsigned current) { return ping_[0].ColorTexture() == current ? ping_[1] : ping_[0]; }

// Leaves the blurred bright parts in levels[0], with levels[1] as the step between. Without
// `brightAt` the bright pass also uses levels[0], which can be overwritten at the end because the
// first blur has already read it. The gaussian program and a blur texture on unit 0 are left
// bound, so callers set their own again.
void PostChain::Glow(unsigned source, float threshold, float radius, RenderTarget* levels, RenderStats& stats, RenderTarget* brightAt) {
    brightPass_.Use();
    brightPass_.Set("uThreshold", threshold);
    brightPass_.Set("uExposure", kExposure);
    BindTexture(0, source);
    RenderTarget& bright = brightAt ? *brightAt : levels[0];
    Pass(brightPass_, bright, stats);
    gaussian_.Use();
    const float w = static_cast<float>(levels[0].Width()), h = static_cast<float>(levels[0].Height());
    // The same reach on screen at any resolution: ±4 taps of `spread` level texels. Read from
    // the larger bright target, each filtered tap of the first blur also halves it (the centre
    // of a smaller texel lies between two rows of the larger), so no pass of its own does.
    const float spread = std::max(0.1f, radius) * 4.0f * (h / 360.0f);
    BindTexture(0, bright.ColorTexture());
    // Dividing by the level's size turns texels into texture coordinates. With radius 1, a 640×360
    // level has a spread of 4 and a step of 4/640 = 0.00625; a 960×540 level has 6 and 6/960, the
    // same share of the screen.
    gaussian_.Set("uStep", spread / w, 0.0f);
    Pass(gaussian_, levels[1], stats);
    BindTexture(0, levels[1].ColorTexture());
    gaussian_.Set("uStep", 0.0f, spread / h);
    Pass(gaussian_, levels[0], stats);
}

void PostChain::Apply(const Scene& scene, const RenderTarget& frame, const RenderView& view, const FrameSun& sun,
                      const GraphicsSettings& graphics, RenderStats& stats) {
    const int width = frame.Width(), height = frame.Height();

    Choose(scene);
    MobilePostProcessing* mobile = mobileChosen_;
    const auto get = [this](ImageEffect::Kind k) { return chosen_[static_cast<size_t>(k)]; };
    const bool rich = graphics.CurrentLevel().postEffects;
    // The ping-pong targets only while some pass draws into them; the tone-map reads the
    // frame itself otherwise.
    const auto* blur = static_cast<Blur*>(get(ImageEffect::Kind::Blur));
    const bool targetPass = AnyTargetPass(graphics);
    for (RenderTarget& t : ping_) {
        if (targetPass) t.Ensure(width, height, RenderTarget::Format::Rgba16F, false);
        else t.Destroy();
    }

    // The passes must replace every pixel of their target, which leftover depth testing, blending
    // or culling could prevent. The three are still off when Apply returns.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    unsigned current = frame.ColorTexture();
    // Depth stays on unit 1 for the whole chain, as the passes rebind only units 0 and 2.
    BindTexture(1, frame.DepthTexture());

    if (rich) {
        // `current` moves on only after a pass has drawn, so an effect that is absent or not ready
        // leaves the picture for the next one untouched.
        if (auto* ao = static_cast<AmbientObscurance*>(get(ImageEffect::Kind::AmbientObscurance)); ao && Ready(ambientObscurance_)) {
            ambientObscurance_.Use();
            ambientObscurance_.SetMatrix4("uProj", glm::value_ptr(view.projection));
            const glm::mat4 inverse = glm::inverse(view.projection);
            ambientObscurance_.SetMatrix4("uInvProj", glm::value_ptr(inverse));
            ambientObscurance_.Set("uRadius", std::max(0.01f, ao->radius));
            ambientObscurance_.Set("uIntensity", std::clamp(ao->intensity, 0.0f, 1.0f));
            BindTexture(0, current);
            RenderTarget& to = Next(current);
            Pass(ambientObscurance_, to, stats);
            current = to.ColorTexture();
        }
        if (auto* dof = static_cast<DepthOfField*>(get(ImageEffect::Kind::DepthOfField)); dof && Ready(depthOfField_)) {
            depthOfField_.Use();
            depthOfField_.Set("uNearFar", view.nearPlane, view.farPlane);
            depthOfField_.Set("uFocus", dof->focalDistance);
            depthOfField_.Set("uRange", std::max(0.01f, dof->focalRange));
            // maxBlur counts pixels at a height of 720, so 4 becomes 6 at 1080 and covers the same
            // share of the picture.
            depthOfField_.Set("uMaxBlur", std::max(0.0f, dof->maxBlur) * static_cast<float>(height) / 720.0f);
            depthOfField_.Set("uTexel", 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
            BindTexture(0, current);
            RenderTarget& to = Next(current);
            Pass(depthOfField_, to, stats);
            current = to.ColorTexture();
        }
        if (auto* shafts = static_cast<SunShafts*>(get(ImageEffect::Kind::SunShafts)); shafts && sun.present && Ready(sunShafts_)) {
            // Stands in for the sun with a point 1000 units from the camera, against the direction
            // its light travels.
            const glm::vec4 clip = view.viewProjection * glm::vec4(view.position - sun.direction * 1000.0f, 1.0f);
            float visible = 0;
            glm::vec2 uv(0.5f);
            // With w at or below 0 the point is not in front of the camera, and dividing would put
            // it at a false place on screen; `visible` then stays 0.
            if (clip.w > 0) {
                // Maps -1..1 to 0..1: a clip position with x 2, y -1 and w 4 becomes 0.5, -0.25
                // and then uv 0.75, 0.375.
                uv = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
                // How far the sun lies beyond the picture's edge, 0 when it is inside. The shafts
                // fade with it and are gone at half a picture: uv.x 1.25 gives 0.25 outside and a
                // factor of 0.5. The second factor also fades them as the view turns away, being
                // full from a dot product of 1/3 up.
                const float outside = std::max({-uv.x, uv.x - 1, -uv.y, uv.y - 1, 0.0f});
                visible = std::clamp(1 - outside * 2, 0.0f, 1.0f) * std::clamp(glm::dot(view.forward, -sun.direction) * 3, 0.0f, 1.0f);
            }
            sunShafts_.Use();
            sunShafts_.Set("uSunUV", uv.x, uv.y);
            sunShafts_.Set("uVisible", visible);
            sunShafts_.Set("uIntensity", shafts->intensity);
            sunShafts_.Set("uThreshold", shafts->threshold);
            sunShafts_.Set("uLength", std::clamp(shafts->length, 0.0f, 1.0f));
            sunShafts_.Set("uShaftColor", shafts->color.r, shafts->color.g, shafts->color.b);
            BindTexture(0, current);
            RenderTarget& to = Next(current);
            Pass(sunShafts_, to, stats);
            current = to.ColorTexture();
        }
        // All three programs must be ready before any work starts, so the glow is not drawn
        // without a way to add it to the picture.
        if (auto* bloom = static_cast<Bloom*>(get(ImageEffect::Kind::Bloom));
            bloom && Ready(brightPass_) && Ready(gaussian_) && Ready(bloomComposite_)) {
            // The floor of 1 matters for a window one pixel wide or high, whose half would round
            // down to 0.
            for (RenderTarget& t : half_) t.Ensure(std::max(1, width / 2), std::max(1, height / 2), RenderTarget::Format::Rgba16F, false);
            Glow(current, bloom->threshold, bloom->radius, half_, stats);
            bloomComposite_.Use();
            bloomComposite_.Set("uIntensity", bloom->intensity);
            bloomComposite_.Set("uFlares", std::max(0.0f, bloom->flares));
            // Glow left one of its own textures on unit 0, so the picture has to be bound again.
            BindTexture(0, current);
            BindTexture(2, half_[0].ColorTexture());
            RenderTarget& to = Next(current);
            Pass(bloomComposite_, to, stats);
            current = to.ColorTexture();
        }
        if (auto* cc = static_cast<ColorCorrection*>(get(ImageEffect::Kind::ColorCorrection)); cc && Ready(colorCorrection_)) {
            colorCorrection_.Use();
            colorCorrection_.Set("uSaturation", std::max(0.0f, cc->saturation));
            // The lower bounds here and on gamma keep authored zeros and negative values from
            // reaching the shader.
            colorCorrection_.Set("uContrast", std::max(0.01f, cc->contrast));
            colorCorrection_.Set("uBrightness", std::max(0.0f, cc->brightness));
            colorCorrection_.Set("uTint", cc->tint.r, cc->tint.g, cc->tint.b);
            colorCorrection_.Set("uGamma", std::max(0.05f, cc->channelGamma.x), std::max(0.05f, cc->channelGamma.y),
                                 std::max(0.05f, cc->channelGamma.z));
            BindTexture(0, current);
            RenderTarget& to = Next(current);
            Pass(colorCorrection_, to, stats);
            current = to.ColorTexture();
        }
    }
    // Last in the chain, the mobile effect draws the finished picture into the window itself.
    const bool mobileLast = !BlurOn();
    GlProgram& mobileProgram = mobileByOutput_[mobileLast ? 1 : 0];
    // Stands outside the postEffects test, so this effect also runs on levels that switch the
    // others off.
    if (mobile && Ready(mobileProgram)) {
        const MobilePostSettings& s = mobile->settings;
        if (s.bloom && Ready(brightPass_) && Ready(gaussian_)) {
            // Bright parts picked out at a quarter of the size (each texel the mean of the four
            // at its centre), halved again and blurred there: the same reach on screen.
            quarter_.Ensure(std::max(1, width / 4), std::max(1, height / 4), RenderTarget::Format::Rgba16F, false);
            for (RenderTarget& t : eighth_) t.Ensure(std::max(1, width / 8), std::max(1, height / 8), RenderTarget::Format::Rgba16F, false);
            // At 1280×720 the bright parts go into a 320×180 target and are blurred at 160×90.
            Glow(current, s.bloomThreshold, 0.6f, eighth_, stats, &quarter_);
            BindTexture(2, eighth_[0].ColorTexture());
        }
        mobileProgram.Use();
        // Both ids are nonzero exactly when the glow above was drawn, so the shader is not told to
        // use unit 2 without one.
        mobileProgram.Set("uBloomOn", s.bloom && brightPass_.Id() && gaussian_.Id() ? 1 : 0);
        mobileProgram.Set("uBloomAmount", s.bloomAmount);
        mobileProgram.Set("uVignette", std::clamp(s.vignette, 0.0f, 1.0f));
        mobileProgram.Set("uContrast", std::max(0.01f, s.contrast));
        mobileProgram.Set("uSaturation", std::max(0.0f, s.saturation));
        mobileProgram.Set("uExposure", kExposure);
        BindTexture(0, current);
        if (mobileLast) {
            PassToWindow(width, height, stats);
            // This pass has already filled the window, so the final pass must not run after it.
            return;
        }
        RenderTarget& to = Next(current);
        Pass(mobileProgram, to, stats);
        current = to.ColorTexture();
    }
    // Must stay the same test as BlurOn, which decided whether targets exist and where the mobile
    // effect drew.
    if (blur && blur->blurSize > 0.001f && Ready(gaussian_)) {
        gaussian_.Use();
        const int passes = std::clamp(blur->iterations, 1, 4);
        const float scale = static_cast<float>(height) / 720.0f;
        for (int i = 0; i < passes; ++i) {
            // Later rounds reach further: a blurSize of 2 at a height of 720 gives spreads of 1.0,
            // 1.7, 2.4 and 3.1. Sizes above 10 count as 10.
            const float spread = std::min(blur->blurSize, 10.0f) * scale * (0.5f + 0.35f * static_cast<float>(i));
            BindTexture(0, current);
            gaussian_.Set("uStep", spread / static_cast<float>(width), 0.0f);
            RenderTarget& across = Next(current);
            Pass(gaussian_, across, stats);
            BindTexture(0, across.ColorTexture());
            gaussian_.Set("uStep", 0.0f, spread / static_cast<float>(height));
            // May return the target this round started from, which is no longer needed once the
            // horizontal pass has read it.
            RenderTarget& down = Next(across.ColorTexture());
            Pass(gaussian_, down, stats);
            current = down.ColorTexture();
        }
    }
    if (!Ready(final_)) return;
    final_.Use();
    final_.Set("uExposure", kExposure);
    BindTexture(0, current);
    PassToWindow(width, height, stats);
}

// Draws the last pass with the program already in use. Framebuffer 0 is the window, and the
// viewport is set here because it is global state that an earlier pass may have left at a smaller
// target's size.
void PostChain::PassToWindow(int width, int height, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    ++stats.postPasses;
    Unbind();
}

// Frees the units so that the next frame does not draw into a texture still bound for reading.
// Unit 0 comes last, which leaves it the active one.
void PostChain::Unbind() {
    BindTexture(1, 0);
    BindTexture(2, 0);
    BindTexture(0, 0);
}

} // namespace rk
