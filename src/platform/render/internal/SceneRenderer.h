#pragma once

#include <cstdint>

#include "GpuMeshCache.h"
#include "RenderTarget.h"
#include "SkyClouds.h"
#include "TextureCache.h"
#include "platform/render/Fog.h"
#include "platform/render/GlProgram.h"
#include "platform/render/PassClock.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sky.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rk {

class GraphicsSettings;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class RenderScene;
class Scene;

/// Draws a scene into an offscreen HDR target (GL context required), in this order: the main
/// light's shadow map; opaque renderers (desktop family per pixel with shadows, mobile family
/// per vertex); the sky; see-through renderers back to front; trails and particles. The result
/// (colour and depth, multisampling resolved) is what the post-effects read. When no effect
/// reads it, the frame can instead go straight into the window, tone-mapped as it is shaded.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Prepares the programs, each compiled the first time a frame draws with it (a failure is
    /// logged and what needs the program is left out); GL's message when something else fails.
    std::optional<std::string> Init();
    /// Draws `scene` as `view` sees it; `gameTime` drifts the clouds. Adds to `stats`. With
    /// `toWindow` (and no multisampling) the frame is drawn into the window's framebuffer in
    /// display colour, the offscreen targets are let go and Result() is empty.
    void Draw(const Scene& scene, const RenderScene& drawables, const RenderView& view, const GraphicsSettings& graphics, double gameTime,
              RenderStats& stats, bool toWindow = false);
    /// Whether Draw with `toWindow` would draw into the window at these settings.
    bool CanDrawToWindow(const GraphicsSettings& graphics) const;
    /// The drawn frame: colour (RGBA16F) and depth textures.
    const RenderTarget& Result() const { return resolved_; }
    /// The frame's main light.
    const FrameSun& Sun() const { return sun_; }
    /// Laps `clock` after each of its passes (null: none).
    void SetPassClock(PassClock* clock) { clock_ = clock; }
    /// The textures drawn with (to prepare some ahead).
    TextureCache& Textures() { return textures_; }

private:
    struct SpriteVertex {
        Vec3 position;
        Vec2 uv;
        Rgba color;
    };
    struct SpriteBatch {
        int firstQuad = 0;
        int quadCount = 0;
        int shape = 0; ///< 0 particle, 1 ribbon
        bool additive = false;
    };
    struct Queued {
        MeshRenderer* renderer;
        const Mesh* mesh; ///< the renderer's, or a coarser tessellation of it when small on screen
        glm::vec4 sphere; ///< around it in the world: centre and radius
        float distance; ///< from the camera (ordering key)
    };

    void GatherLights(const RenderScene& drawables, const RenderView& view);
    void SetFrameUniforms(GlProgram& program, const RenderView& view);
    void DrawShadowMap(const RenderScene& drawables, const RenderView& view, const GraphicsSettings& graphics, RenderStats& stats);
    void DrawRenderer(const Queued& queued, Material& material, RenderStats& stats);
    /// What to draw of `renderer`'s mesh at `distance` from the camera: a coarser tessellation
    /// when it looks the same at its size on screen.
    /// `radius` is its bounding sphere's in the world.
    const Mesh& DetailFor(const MeshRenderer& renderer, float radius, float distance, const RenderView& view) const;
    /// Gives program `p` the frame's point lights whose reach touches the sphere (`centre`,
    /// `radius`) around the object it draws next; unchanged uniforms are not sent again.
    void UsePointLightsReaching(GlProgram& p, Vec3 centre, float radius);
    void DrawSky(const RenderView& view, RenderStats& stats);
    void BuildSprites(const RenderScene& drawables, const RenderView& view, RenderStats& stats);
    void DrawSprites(const RenderView& view, RenderStats& stats);
    /// The sphere (centre, radius) around `renderer`'s mesh placed by `model`.
    static glm::vec4 WorldSphere(const MeshRenderer& renderer, const glm::mat4& model);
    /// Whether the sphere reaches into the view.
    bool Visible(const glm::vec4& sphere) const;
    /// The frame's program for `material`; null when it does not build.
    GlProgram* ProgramFor(const Material& material);
    void Lap(RenderStats& stats, FramePass pass) {
        if (clock_) clock_->Lap(stats, pass);
    }

    /// Each scene program in two outputs (kOutputParts: 0 HDR target, 1 window); the desktop
    /// family also one per shadow filter of the quality levels. desktop_ and the others point
    /// at the frame's, null when it did not build.
    GlProgram desktopByFilter_[2][3];
    GlProgram mobileByOutput_[2], skyByOutput_[2], spriteByOutput_[2];
    GlProgram shadow_;
    GlProgram* desktop_ = nullptr;
    GlProgram* mobile_ = nullptr;
    GlProgram* sky_ = nullptr;
    GlProgram* sprite_ = nullptr;
    int output_ = 0; ///< the frame's index of kOutputParts
    SkyClouds clouds_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    RenderTarget multisampled_, resolved_, shadowMap_;
    unsigned emptyVertexArray_ = 0;
    unsigned spriteVertexArray_ = 0, spriteVertexBuffer_ = 0, spriteIndexBuffer_ = 0;
    size_t spriteQuadCapacity_ = 0;
    int maxSamples_ = 0; ///< the driver's multisampling limit
    PassClock* clock_ = nullptr;

    // Per frame, kept between frames so that drawing allocates nothing in steady state.
    std::vector<SpriteVertex> spriteVertices_;
    std::vector<SpriteBatch> spriteBatches_;
    std::vector<Queued> opaque_;
    std::vector<Queued> transparent_;
    std::vector<const Light*> pointLights_;
    std::vector<Sky*> skies_;
    std::vector<Fog*> fogs_;
    glm::vec4 frustum_[6];
    glm::vec4 pointPosRange_[8];
    Vec3 pointColor_[8];
    glm::vec4 objectPosRange_[8]; ///< the lights that reach the object being drawn
    Vec3 objectColor_[8];
    std::uint32_t desktopLightMask_ = ~0u; ///< which of the frame's lights each program has now (~0: unknown)
    std::uint32_t mobileLightMask_ = ~0u;
    FrameSun sun_;
    const Light* mainLight_ = nullptr;
    bool shadowOn_ = false;
    int shadowFilter_ = 0;
    glm::mat4 shadowViewProjection_{1.0f};
    float shadowTexel_ = 0;
    glm::vec4 shadowSphere_{0, 0, 0, 1};
    Sky defaultSky_;
    Fog defaultFog_;
    const Sky* currentSky_ = nullptr;
    Vec3 fogColor_{0, 0, 0};
    Vec3 fogParams_{0, 1, 0};
};

} // namespace rk
