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

    /// A lit program built for one case of the objects it draws, and the frame state it holds.
    struct SceneProgram {
        GlProgram program;
        std::uint64_t frame = 0; ///< the frame whose uniforms it holds (0: none yet)
        std::uint32_t lights = ~0u; ///< which of the frame's lights it holds now (~0: unknown)
    };

    void GatherLights(const RenderScene& drawables, const RenderView& view);
    void SetFrameUniforms(GlProgram& program, const RenderView& view);
    void DrawShadowMap(const RenderScene& drawables, const RenderView& view, const GraphicsSettings& graphics, RenderStats& stats);
    /// What every draw of one object shares.
    struct ObjectDraw {
        const Material* material = nullptr;
        glm::mat4 model{1.0f};
        unsigned texture = 0;
        bool desktop = true;
        int shadows = 0; ///< index of kShadowFilterParts for the whole object (ShadowsFor)
    };

    void DrawRenderer(const Queued& queued, Material& material, const RenderView& view, RenderStats& stats);
    /// Draws `indexCount` indices of the bound mesh from `firstIndex`, lit by the frame's lights
    /// of `lights`, with shadows as `shadows` (ShadowsFor), with the program for that case.
    void DrawRange(const ObjectDraw& draw, std::uint32_t lights, int shadows, std::uint32_t firstIndex, std::uint32_t indexCount,
                   const RenderView& view, RenderStats& stats);
    /// The longest range among the frame's lights of `mask`.
    float LongestReach(std::uint32_t mask) const;
    /// `chosen` compiled, in use and holding this frame's uniforms; null when it does not build.
    GlProgram* Prepared(SceneProgram& chosen, bool desktop, const RenderView& view);
    /// The index of kShadowFilterParts for `renderer` with the bounding `sphere`: 0 when no
    /// shadow can fall on it (it takes none, the frame has none, or it lies wholly beyond the
    /// shadowed region), else 1 + the quality level's filter.
    int ShadowsFor(const MeshRenderer& renderer, const glm::vec4& sphere) const;
    /// What to draw of `renderer`'s mesh at `distance` from the camera: a coarser tessellation
    /// when it looks the same at its size on screen.
    /// `radius` is its bounding sphere's in the world.
    const Mesh& DetailFor(const MeshRenderer& renderer, float radius, float distance, const RenderView& view) const;
    /// Which of the frame's point lights reach into the sphere (`centre`, `radius`) around an
    /// object, one bit each.
    std::uint32_t LightsReaching(Vec3 centre, float radius) const;
    /// Gives `program` the lights of `mask` for the object it draws next; unchanged uniforms are
    /// not sent again.
    void UseLights(SceneProgram& program, std::uint32_t mask);
    void DrawSky(const RenderView& view, RenderStats& stats);
    void BuildSprites(const RenderScene& drawables, const RenderView& view, RenderStats& stats);
    void DrawSprites(const RenderView& view, RenderStats& stats);
    /// The sphere (centre, radius) around `renderer`'s mesh placed by `model`.
    static glm::vec4 WorldSphere(const MeshRenderer& renderer, const glm::mat4& model);
    /// Whether the sphere reaches into the view.
    bool Visible(const glm::vec4& sphere) const;
    void Lap(RenderStats& stats, FramePass pass) {
        if (clock_) clock_->Lap(stats, pass);
    }

    /// Each scene program in two outputs (kOutputParts: 0 HDR target, 1 window); the lit ones
    /// also with or without a texture and lamps (kTextureParts, kLampParts), the desktop family
    /// without shadows or with the soft filter of a quality level (kShadowFilterParts): indices
    /// [output][shadows][textured][lamps] and [output][textured][lamps]. sky_ and sprite_ point
    /// at the frame's, null when it did not build.
    SceneProgram desktop_[2][4][2][2];
    SceneProgram mobile_[2][2][2];
    GlProgram skyByOutput_[2], spriteByOutput_[2];
    GlProgram shadow_;
    GlProgram* bound_ = nullptr; ///< the lit program in use, null after another was
    std::uint64_t frame_ = 0; ///< frames drawn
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
    FrameSun sun_;
    const Light* mainLight_ = nullptr;
    bool shadowOn_ = false;
    int shadowFilter_ = 0;
    glm::mat4 shadowViewProjection_{1.0f};
    glm::mat4 shadowToTexture_{1.0f}; ///< from the world to the shadow map's texture space
    float shadowTexel_ = 0;
    glm::vec4 shadowSphere_{0, 0, 0, 1};
    Sky defaultSky_;
    Fog defaultFog_;
    const Sky* currentSky_ = nullptr;
    Vec3 fogColor_{0, 0, 0};
    Vec3 fogParams_{0, 1, 0};
};

} // namespace rk
