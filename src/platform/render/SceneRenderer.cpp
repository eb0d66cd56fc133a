/*
 * Draws one view of a scene: shadow map, clouds, opaque objects, sky, transparent objects, then
 * trails and particles. Init defines the shader variants and creates the shared GL objects, and
 * must succeed before Draw. Draw first picks sky, fog and lights into members that the later
 * passes read, then culls and sorts the mesh renderers into two queues. Each queued object goes
 * through DrawRenderer, which chooses lamps and shadows for it, and DrawRange, which picks the
 * matching program through Prepared. The picture ends in the window or in resolved_, by way of
 * multisampled_ when multisampling is on.
 */
#include "SceneRenderer.h"

#include "ShaderSources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TrailRenderer.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {

// Light masks hold one bit per point light in 32 bits, so this limit must stay below 32. The value
// ~0u then remains free as the "nothing uploaded" mark used in Prepared.
constexpr int kMaxPointLights = 8;

// Scale is applied first, then rotation, then translation. The rotation is normalized because a
// quaternion that has drifted from unit length would otherwise distort the matrix.
glm::mat4 ModelMatrix(const SceneObject& object) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), object.Position());
    m *= glm::mat4_cast(glm::normalize(object.Rotation()));
    return glm::scale(m, object.LossyScale());
}

Vec3 Rgb(const Rgba& c) { return {c.r, c.g, c.b}; }

/// The six planes of a view-projection's frustum, pointing inwards (x, y, z normal; w offset).
void ExtractFrustum(const glm::mat4& m, glm::vec4* planes) {
    // GLM stores columns first, so m[c][r] with a fixed r collects a row. A point is inside when
    // -w <= x <= w, and likewise for y and z, which gives row3 + row0 and row3 - row0 for the
    // first pair.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which Visible compares with a sphere's radius.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Used to scale bounding radii: a sphere must grow by the largest axis to still enclose the
// object, and mirrored axes count by size. A scale of (1, -3, 2) gives 3.
float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

} // namespace

SceneRenderer::SceneRenderer() = default;

// Deletes GL objects directly, so the context must still be current when the renderer is
// destroyed.
SceneRenderer::~SceneRenderer() {
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
    if (spriteVertexArray_) glDeleteVertexArrays(1, &spriteVertexArray_);
    if (spriteVertexBuffer_) glDeleteBuffers(1, &spriteVertexBuffer_);
    if (spriteIndexBuffer_) glDeleteBuffers(1, &spriteIndexBuffer_);
}

// Returns an error text on failure and nullopt on success. The loops define each combination of
// output, shadow filter, texture and lamps, 32 desktop programs and 8 mobile ones. The array
// indices must mean the same here as in DrawRange, where they are computed from the object being
// drawn.
std::optional<std::string> SceneRenderer::Init() {
    using namespace shaders;
    for (int output = 0; output < 2; ++output) {
        const char* out = kOutputParts[output];
        for (int textured = 0; textured < 2; ++textured)
            for (int lamps = 0; lamps < 2; ++lamps) {
                for (int shadows = 0; shadows < 4; ++shadows)
                    desktop_[output][shadows][textured][lamps].program.Define(
                        "desktop", {kShadowFilterParts[shadows], kLighting, kMeshVertexInputs, kDesktopVertex},
                        {kShadowFilterParts[shadows], kTextureParts[textured], kLampParts[lamps], out, kFrameOutput, kLighting,
                         kDesktopFragment});
                mobile_[output][textured][lamps].program.Define("mobile", {kLampParts[lamps], kLighting, kMeshVertexInputs, kMobileVertex},
                                                                {kTextureParts[textured], out, kFrameOutput, kLighting, kMobileFragment});
            }
        skyByOutput_[output].Define("sky", {kFullScreenVertex}, {out, kFrameOutput, kSkyFragment});
        spriteByOutput_[output].Define("sprite", {kSpriteVertex}, {out, kFrameOutput, kSpriteFragment});
    }
    shadow_.Define("shadow", {kShadowVertex}, {kShadowFragment});
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = maxSamples;
    // An empty vertex array for draws that take no vertex data, such as the sky's triangle: the
    // core profile refuses to draw with none bound. It is created before clouds_.Init because that
    // receives its name.
    glGenVertexArrays(1, &emptyVertexArray_);
    if (auto e = clouds_.Init(emptyVertexArray_)) return e;
    glGenVertexArrays(1, &spriteVertexArray_);
    glGenBuffers(1, &spriteVertexBuffer_);
    glGenBuffers(1, &spriteIndexBuffer_);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound when its pointer is set. DrawSprites can therefore resize both buffers later without
    // setting the attributes up again, as the buffer names stay the same.
    glBindVertexArray(spriteVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    return std::nullopt;
}

// Picks the brightest directional light as the sun and collects the point lights of this frame.
// Must run before DrawShadowMap and the clouds' update, which read the sun it sets.
void SceneRenderer::GatherLights(const RenderScene& drawables, const RenderView& view) {
    sun_ = FrameSun{};
    sun_.direction = glm::normalize(sun_.direction);
    const Light* main = nullptr;
    // Starting below zero lets a directional light of zero intensity still become the sun when no
    // brighter one exists. On equal levels the first one listed stays.
    float best = -1;
    pointLights_.clear();
    for (const Light* light : drawables.lights.Items()) {
        // Brightness is the intensity times the strongest channel: intensity 1.5 with colour (0.8,
        // 0.6, 0.4) gives 1.2 and beats a white light of intensity 1.
        const float level = light->intensity * std::max({light->color.r, light->color.g, light->color.b});
        if (light->lightType == LightType::Directional) {
            if (level > best) {
                best = level;
                main = light;
            }
        } else if (light->intensity > 0 && light->range > 0) {
            pointLights_.push_back(light);
        }
    }
    mainLight_ = main;
    if (main) {
        sun_.present = true;
        sun_.direction = glm::normalize(main->Direction());
        sun_.radiance = Rgb(main->color) * main->intensity;
    }
    // The point lights nearest to the camera (measured to their reach) light the frame.
    if (pointLights_.size() > static_cast<size_t>(kMaxPointLights)) {
        // Distance from the camera to the edge of the light's range, negative when the camera is
        // inside it. A light 20 away with range 15 scores 5 and is preferred to one 10 away with
        // range 2, which scores 8.
        const auto reach = [&view](const Light* l) { return glm::distance(l->Owner().Position(), view.position) - l->range; };
        std::partial_sort(pointLights_.begin(), pointLights_.begin() + kMaxPointLights, pointLights_.end(),
                          [&reach](const Light* a, const Light* b) { return reach(a) < reach(b); });
        pointLights_.resize(kMaxPointLights);
    }
}

// Uploads what stays the same for a whole frame: camera, sun, point lights, sky and fog. Uniforms
// belong to a program, so Prepared calls this once per frame for each program that is drawn with.
// It reads currentSky_, which Draw must have set.
void SceneRenderer::SetFrameUniforms(GlProgram& p, const RenderView& view) {
    p.Use();
    p.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    p.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    p.Set("uSunDir", sun_.direction.x, sun_.direction.y, sun_.direction.z);
    p.Set("uSunColor", sun_.radiance.x, sun_.radiance.y, sun_.radiance.z);
    const auto count = static_cast<GLsizei>(pointLights_.size());
    p.Set("uPointCount", static_cast<int>(count));
    for (size_t i = 0; i < pointLights_.size(); ++i) {
        const Light& l = *pointLights_[i];
        const Vec3 pos = l.Owner().Position();
        const Vec3 c = Rgb(l.color) * l.intensity;
        // Position and range share one vec4, and the colour is already multiplied by intensity.
        // The arrays are kept as members because UseLights copies subsets of them for single
        // objects.
        pointPosRange_[i] = {pos, l.range};
        pointColor_[i] = c;
    }
    if (count > 0) {
        glUniform4fv(p.Uniform("uPointPosRange"), count, glm::value_ptr(pointPosRange_[0]));
        glUniform3fv(p.Uniform("uPointColor"), count, glm::value_ptr(pointColor_[0]));
    }
    const Sky& sky = *currentSky_;
    p.Set("uSkyZenith", sky.zenithColor.r, sky.zenithColor.g, sky.zenithColor.b);
    p.Set("uSkyHorizon", sky.horizonColor.r, sky.horizonColor.g, sky.horizonColor.b);
    p.Set("uSkyGround", sky.groundColor.r, sky.groundColor.g, sky.groundColor.b);
    p.Set("uAmbient", sky.ambientIntensity);
    p.Set("uSkyLightSaturation", sky.lightSaturation);
    p.Set("uFogColor", fogColor_.x, fogColor_.y, fogColor_.z);
    p.Set("uFogParams", fogParams_.x, fogParams_.y, fogParams_.z);
}

// Bounding sphere in world space, centre in xyz and radius in w. The renderer must have a mesh;
// Draw skips those without one before calling this.
glm::vec4 SceneRenderer::WorldSphere(const MeshRenderer& renderer, const glm::mat4& model) {
    const Mesh& mesh = *renderer.mesh;
    const glm::vec4 centre = model * glm::vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f);
    return {Vec3(centre), mesh.BoundingRadius() * MaxAbs(renderer.Owner().LossyScale())};
}

bool SceneRenderer::Visible(const glm::vec4& sphere) const {
    // The planes point inwards, so a sphere is out once its centre lies further behind a plane
    // than its radius. With radius 2, a distance of -3 rejects it and -1 keeps it. Near the
    // frustum's corners a sphere outside may still pass, which costs a draw but never loses a
    // visible object.
    for (const glm::vec4& plane : frustum_)
        if (glm::dot(glm::vec3(plane), glm::vec3(sphere)) + plane.w < -sphere.w) return false;
    return true;
}

void SceneRenderer::DrawShadowMap(const RenderScene& drawables, const RenderView& view, const GraphicsSettings& graphics,
                                  RenderStats& stats) {
    const QualityLevel& level = graphics.CurrentLevel();
    // Stays false through every early return below, and then ShadowsFor gives 0 for all objects
    // and no shadow texture is bound.
    shadowOn_ = false;
    if (level.shadowMapSize <= 0 || !sun_.present) return;
    if (!mainLight_ || !mainLight_->shadows) return;
    if (!shadowMap_.EnsureShadow(level.shadowMapSize) || !shadow_.Ensure()) return;

    // A box around the part of the view within the shadow distance, seen along the light.
    const float radius = level.shadowDistance * 0.5f;
    // The shadowed region is a sphere whose near edge touches the camera and whose far edge lies
    // at the shadow distance: for a distance of 60 the centre is 30 ahead and the radius 30.
    Vec3 centre = view.position + view.forward * radius;
    // The light's eye sits radius + 60 before the centre, so the region spans depths 60 to 2 *
    // radius + 60. That leaves about 60 units towards the light for casters outside the region and
    // 20 units spare behind it.
    const float depth = radius * 2 + 80;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses the x axis instead.
    const Vec3 up = std::abs(sun_.direction.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtRH(centre - sun_.direction * (radius + 60), centre, up);
    // Whole-texel steps of the box, so the shadow's edges do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(level.shadowMapSize);
    glm::vec4 origin = lightView * glm::vec4(centre, 1);
    const glm::vec2 snapped(std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel);
    const glm::mat4 projection =
        glm::orthoRH_NO(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius, 0.1f, depth);
    shadowViewProjection_ = projection * lightView;
    shadowTexel_ = texel;
    // ShadowsFor and the shader both get this sphere as the limit of the shadowed region.
    shadowSphere_ = glm::vec4(centre, radius);
    shadowFilter_ = level.shadowFilter;

    shadowMap_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both sides of a surface cast shadows, so open or single-sided meshes block the light
    // whichever way they face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more so on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    shadow_.SetMatrix4("uViewProj", glm::value_ptr(shadowViewProjection_));
    for (MeshRenderer* r : drawables.renderers.Items()) {
        if (!r->mesh || !r->castShadows) continue;
        const Material* material = r->CurrentMaterial();
        // Transparent materials cast no shadow, since the map can only store fully blocking
        // depths. A renderer without a current material does cast one.
        if (material && material->IsTransparent()) continue;
        const glm::mat4 model = ModelMatrix(r->Owner());
        const Vec3 p = Vec3(model[3]);
        const glm::vec4 local = lightView * glm::vec4(p, 1);
        const float reach = r->mesh->BoundingRadius() * MaxAbs(r->Owner().LossyScale()) + radius;
        // Compares across the light's view and not along it, so casters far up towards the light
        // are not dropped by this test.
        if (std::abs(local.x - snapped.x) > reach || std::abs(local.y - snapped.y) > reach) continue;
        const GpuMesh& gpu = meshes_.Get(*r->mesh);
        shadow_.SetMatrix4("uModel", glm::value_ptr(model));
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += gpu.indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowOn_ = true;
}

// Bit i is set when point light i's range overlaps the given sphere. Squared lengths avoid a
// square root: range 10 and radius 2 against a distance of 11 compare 121 with 144, so the light
// counts.
std::uint32_t SceneRenderer::LightsReaching(Vec3 centre, float radius) const {
    std::uint32_t mask = 0;
    for (size_t i = 0; i < pointLights_.size(); ++i) {
        const Vec3 apart = Vec3(pointPosRange_[i]) - centre;
        const float reach = pointPosRange_[i].w + radius;
        if (glm::dot(apart, apart) < reach * reach) mask |= 1u << i;
    }
    return mask;
}

// Replaces the program's light list by the lights in the mask, packed to the front because the
// count uniform covers the first entries. The last mask is remembered per program, so neighbouring
// objects under the same lamps upload nothing. The program must already be in use, as Prepared
// leaves it.
void SceneRenderer::UseLights(SceneProgram& program, std::uint32_t mask) {
    if (mask == program.lights) return;
    program.lights = mask;
    int count = 0;
    for (size_t i = 0; i < pointLights_.size(); ++i) {
        if (!(mask & (1u << i))) continue;
        objectPosRange_[count] = pointPosRange_[i];
        objectColor_[count] = pointColor_[i];
        ++count;
    }
    GlProgram& p = program.program;
    p.Set("uPointCount", count);
    if (count > 0) {
        glUniform4fv(p.Uniform("uPointPosRange"), count, glm::value_ptr(objectPosRange_[0]));
        glUniform3fv(p.Uniform("uPointColor"), count, glm::value_ptr(objectColor_[0]));
    }
}

// Returns the shadow index of the desktop variants: 0 for none, otherwise the filter level plus
// one. Filter 2 gives 3, and a setting of 7 is clamped to the same 3, which keeps the index inside
// the four entries.
int SceneRenderer::ShadowsFor(const MeshRenderer& renderer, const glm::vec4& sphere) const {
    if (!shadowOn_ || !renderer.receiveShadows) return 0;
    // Wholly beyond the shadowed region, every pixel of the object is fully lit (Shadow()).
    if (glm::distance(Vec3(sphere), Vec3(shadowSphere_)) - sphere.w >= shadowSphere_.w) return 0;
    return 1 + std::clamp(shadowFilter_, 0, 2);
}

// Makes the chosen program ready to draw and returns it, or null if it cannot be built, in which
// case the caller skips the draw. It binds the program if bound_ shows another one, and uploads
// the frame's uniforms on its first use in this frame.
GlProgram* SceneRenderer::Prepared(SceneProgram& chosen, bool desktop, const RenderView& view) {
    GlProgram& p = chosen.program;
    if (!p.Ensure()) return nullptr;
    if (bound_ != &p) {
        p.Use();
        bound_ = &p;
    }
    if (chosen.frame == frame_) return &p;
    // First used in this frame: the frame's uniforms.
    chosen.frame = frame_;
    // No real mask has all bits set, so the next UseLights is sure to upload, replacing the full
    // light list that SetFrameUniforms writes.
    chosen.lights = ~0u;
    SetFrameUniforms(p, view);
    p.Set("uTexture", 0);
    p.Set("uExposure", shaders::kExposure);
    if (desktop) {
        p.Set("uShadowMap", 1);
        p.SetMatrix4("uShadowViewProj", glm::value_ptr(shadowToTexture_));
        p.Set("uShadowTexel", shadowTexel_);
        p.Set("uShadowMapTexel", shadowOn_ ? 1.0f / static_cast<float>(shadowMap_.Width()) : 0.0f);
        p.Set("uShadowSphere", shadowSphere_.x, shadowSphere_.y, shadowSphere_.z, shadowSphere_.w);
    }
    return &p;
}

// Chooses a coarser mesh by the object's size on screen. Without coarser versions, or with the
// camera within the radius, the full mesh is used; that also keeps a zero distance out of the
// division.
const Mesh& SceneRenderer::DetailFor(const MeshRenderer& renderer, float radius, float distance, const RenderView& view) const {
    const Mesh& mesh = *renderer.mesh;
    if (!mesh.Coarser() || distance <= radius) return mesh;
    // Half the view's height in pixels over the tangent of half its vertical angle.
    const float pixelsPerUnitAtOne = std::abs(view.projection[1][1]) * 0.5f * static_cast<float>(view.height);
    return Mesh::ForScreenRadius(mesh, radius * pixelsPerUnitAtOne / distance);
}

void SceneRenderer::DrawRenderer(const Queued& queued, Material& material, const RenderView& view, RenderStats& stats) {
    MeshRenderer& renderer = *queued.renderer;
    // Each object is lit only by the lamps that reach it: a light adds nothing beyond its range,
    // and most objects of a lamp-lit level are out of every lamp's reach. The program is the
    // one built for what the object shows: no lamp loop without lamps, no texture read without
    // a texture, no shadow taps where no shadow can fall.
    ObjectDraw draw;
    draw.material = &material;
    draw.model = ModelMatrix(renderer.Owner());
    draw.texture = textures_.Get(material.texture);
    draw.desktop = material.shader != ShaderFamily::Mobile;
    // Mobile variants have no shadow index, so shadows are never asked for them.
    draw.shadows = draw.desktop ? ShadowsFor(renderer, queued.sphere) : 0;
    const GpuMesh& gpu = meshes_.Get(*queued.mesh);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draw.texture);
    glBindVertexArray(gpu.vertexArray);
    const std::uint32_t lights = LightsReaching(Vec3(queued.sphere), queued.sphere.w);
    const std::vector<MeshPart>& parts = queued.mesh->Parts();
    // Splitting costs extra draws and is tried only when much of the object must lie outside the
    // lamps' reach: a floor of radius 100 under lamps of range 12 qualifies, since 100 > 24.
    const bool lampsApart = lights && queued.sphere.w > 2 * LongestReach(lights);
    const bool shadowsApart = draw.shadows > 0 && queued.sphere.w > shadowSphere_.w;
    if (parts.empty() || !(lampsApart || shadowsApart)) {
        DrawRange(draw, lights, draw.shadows, 0, static_cast<std::uint32_t>(gpu.indexCount), view, stats);
        return;
    }
    // Much larger than the lamps' reach or the shadowed region (a valley floor under a row of
    // lamps): each run of triangles is drawn with only the lamps that reach it and shadow taps
    // only if it reaches into the shadowed region, runs drawn alike together. The triangles
    // and their order are the mesh's, so the picture is the same.
    const float scale = MaxAbs(renderer.Owner().LossyScale());
    std::uint32_t runFirst = 0, runCount = 0, runLights = 0;
    int runShadows = 0;
    for (const MeshPart& part : parts) {
        // The slight enlargement covers rounding in the transform, so a part that barely touches a
        // light or the shadowed region is not left out.
        const glm::vec4 sphere(Vec3(draw.model * glm::vec4(part.centre, 1.0f)), part.radius * scale * 1.001f + 1e-4f);
        // Limited to the object's own lights, so a part cannot pick up a light through its
        // enlarged sphere that the whole object was found not to reach.
        const std::uint32_t partLights = LightsReaching(Vec3(sphere), sphere.w) & lights;
        const int partShadows = draw.shadows > 0 ? ShadowsFor(renderer, sphere) : 0;
        if (runCount > 0 && (partLights != runLights || partShadows != runShadows)) {
            DrawRange(draw, runLights, runShadows, runFirst, runCount, view, stats);
            runCount = 0;
        }
        if (runCount == 0) {
            runFirst = part.firstIndex;
            runLights = partLights;
            runShadows = partShadows;
        }
        // A run grows by count alone from its first index, so the parts must follow one another in
        // the index buffer without gaps.
        runCount += part.indexCount;
    }
    if (runCount > 0) DrawRange(draw, runLights, runShadows, runFirst, runCount, view, stats);
}

float SceneRenderer::LongestReach(std::uint32_t mask) const {
    float longest = 0;
    for (size_t i = 0; i < pointLights_.size(); ++i)
        if (mask & (1u << i)) longest = std::max(longest, pointPosRange_[i].w);
    return longest;
}

// Draws one range of the mesh's indices with the variant for exactly these lights and shadows.
// DrawRenderer has already bound the vertex array and the texture; everything else the program
// needs per object is set here.
void SceneRenderer::DrawRange(const ObjectDraw& draw, std::uint32_t lights, int shadows, std::uint32_t firstIndex, std::uint32_t indexCount,
                              const RenderView& view, RenderStats& stats) {
    const int textured = draw.texture ? 1 : 0, lamps = lights ? 1 : 0;
    SceneProgram& chosen = draw.desktop ? desktop_[output_][shadows][textured][lamps] : mobile_[output_][textured][lamps];
    GlProgram* program = Prepared(chosen, draw.desktop, view);
    if (!program) return;
    GlProgram& p = *program;
    UseLights(chosen, lights);
    const Material& material = *draw.material;
    // Normals need the inverse transpose to stay perpendicular to the surface when the scale
    // differs between axes.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(draw.model));
    p.SetMatrix4("uModel", glm::value_ptr(draw.model));
    p.SetMatrix3("uNormalMatrix", glm::value_ptr(normal));
    p.Set("uColor", material.color.r, material.color.g, material.color.b, material.color.a);
    p.Set("uEmission", material.emission.r, material.emission.g, material.emission.b);
    p.Set("uMetallic", material.metallic);
    p.Set("uRoughness", material.roughness);
    // The highlight's exponent and energy scale follow from the roughness alone.
    const float shininess = std::exp2(10.0f * (1.0f - std::clamp(material.roughness, 0.0f, 1.0f)) + 1.0f);
    p.Set("uShininess", shininess);
    p.Set("uHighlight", (shininess + 8.0f) / 25.0f);
    p.Set("uTiling", material.tiling.x, material.tiling.y);
    p.Set("uWorldMapping", material.worldMapping ? 1 : 0);
    // With an index buffer bound, the last argument is a byte offset: index 300 starts at byte
    // 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += indexCount / 3;
}

// Runs after the opaque objects so that depth testing can reject sky pixels they cover. Leaves
// face culling off, which the transparent pass turns on again.
void SceneRenderer::DrawSky(const RenderView& view, RenderStats& stats) {
    if (!sky_) return;
    const Sky& sky = *currentSky_;
    GlProgram& program = *sky_;
    program.Use();
    program.Set("uClouds", 2);
    program.Set("uExposure", shaders::kExposure);
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    program.SetMatrix4("uInvViewProj", glm::value_ptr(inverse));
    program.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    program.Set("uSunDir", sun_.direction.x, sun_.direction.y, sun_.direction.z);
    program.Set("uSunColor", sun_.radiance.x, sun_.radiance.y, sun_.radiance.z);
    program.Set("uZenith", sky.zenithColor.r, sky.zenithColor.g, sky.zenithColor.b);
    program.Set("uHorizon", sky.horizonColor.r, sky.horizonColor.g, sky.horizonColor.b);
    program.Set("uGround", sky.groundColor.r, sky.groundColor.g, sky.groundColor.b);
    // Sent as a cosine, so the shader can compare it with a dot product of directions. The angle
    // is clamped to 0.05 to 20 degrees; 2 degrees becomes about 0.9994.
    program.Set("uSunSize", std::cos(glm::radians(std::clamp(sky.sunSize, 0.05f, 20.0f))));
    program.Set("uSunGlow", sky.sunGlow);
    program.Set("uCloudCover", std::clamp(sky.cloudCover, 0.0f, 1.0f));
    program.Set("uCloudColor", sky.cloudColor.r, sky.cloudColor.g, sky.cloudColor.b);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, clouds_.Texture());
    // A triangle drawn at the far plane has depth 1, equal to the cleared value, and GL_LESS would
    // reject it. Depth writes are off since nothing has to be tested against the sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Builds camera-facing quads on the CPU for trails and then particles, four vertices each, with
// one batch per trail or system. DrawSprites relies on the vertices coming in fours and in corner
// order around the quad.
void SceneRenderer::BuildSprites(const RenderScene& drawables, const RenderView& view, RenderStats& stats) {
    spriteVertices_.clear();
    spriteBatches_.clear();
    // The view matrix's rotation goes from world to camera; its transpose goes back, so its
    // columns are the camera's right and up axes in world space.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(view.view));
    const Vec3 right = toWorld[0], up = toWorld[1];
    const auto quad = [this](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvC, Rgba colorAB, Rgba colorCD) {
        spriteVertices_.push_back({a, {uvA.x, uvA.y}, colorAB});
        spriteVertices_.push_back({b, {uvA.x, uvC.y}, colorAB});
        spriteVertices_.push_back({c, {uvC.x, uvC.y}, colorCD});
        spriteVertices_.push_back({d, {uvC.x, uvA.y}, colorCD});
    };
    for (TrailRenderer* trail : drawables.trails.Items()) {
        SpriteBatch batch{static_cast<int>(spriteVertices_.size() / 4), 0, 1, trail->blend == BlendMode::Additive};
        const size_t count = trail->PointCount();
        // While emitting, the owner's current position is added as point 0 so the trail stays
        // attached to the object. Stored points then shift by one: five of them make six points
        // and five quads.
        const bool head = trail->emitting;
        const size_t total = count + (head ? 1 : 0);
        if (total < 2) continue;
        const auto pointAt = [&](size_t i) {
            return head ? (i == 0 ? trail->Owner().Position() : trail->Point(i - 1).position) : trail->Point(i).position;
        };
        const auto alongAt = [&](size_t i) {
            return head ? (i == 0 ? 0.0f : trail->AlongOf(trail->Point(i - 1))) : trail->AlongOf(trail->Point(i));
        };
        const auto sideAt = [&](size_t i) {
            const Vec3 p = pointAt(i);
            // The direction comes from both neighbours, and from one at either end because the
            // indices are clamped. Crossing it with the direction to the eye turns the ribbon
            // towards the camera.
            const Vec3 tangent = pointAt(i == 0 ? 0 : i - 1) - pointAt(std::min(i + 1, total - 1));
            Vec3 side = glm::cross(tangent, view.position - p);
            const float len = glm::length(side);
            // When the trail points straight at the camera or its points coincide, the cross
            // product vanishes and the camera's right axis is used instead of dividing by zero.
            side = len > 1e-6f ? side / len : right;
            return side * (trail->WidthAt(alongAt(i)) * 0.5f);
        };
        Vec3 sidePrev = sideAt(0);
        for (size_t i = 0; i + 1 < total; ++i) {
            const Vec3 sideNext = sideAt(i + 1);
            const Vec3 a = pointAt(i), b = pointAt(i + 1);
            const float ua = alongAt(i), ub = alongAt(i + 1);
            const Rgba ca = trail->colorGradient.Evaluate(ua), cb = trail->colorGradient.Evaluate(ub);
            spriteVertices_.push_back({a - sidePrev, {ua, 0}, ca});
            spriteVertices_.push_back({a + sidePrev, {ua, 1}, ca});
            spriteVertices_.push_back({b + sideNext, {ub, 1}, cb});
            spriteVertices_.push_back({b - sideNext, {ub, 0}, cb});
            // The next segment starts with the same side vector this one ended with, so
            // neighbouring quads share an edge and leave no cracks.
            sidePrev = sideNext;
            ++batch.quadCount;
        }
        stats.trailSegments += batch.quadCount;
        if (batch.quadCount > 0) spriteBatches_.push_back(batch);
    }
    for (ParticleSystem* system : drawables.particles.Items()) {
        SpriteBatch batch{static_cast<int>(spriteVertices_.size() / 4), 0, 0, system->blend == BlendMode::Additive};
        for (size_t i = 0; i < system->ParticleCount(); ++i) {
            const Particle& p = system->ParticleAt(i);
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // The size runs from 1 to endSize times the original over the lifetime. For size 2,
            // endSize 3 and half the life gone, the width is 4 and this half is 2.
            const float half = p.size * (1 + (system->endSize - 1) * t) * 0.5f;
            Rgba c = p.color;
            if (system->fadeOut) c.a *= 1 - t;
            // Particles too faint to see or shrunk to nothing are left out of the buffer and of
            // the statistics.
            if (c.a <= 0.002f || half <= 0) continue;
            const Vec3 r = right * half, u = up * half;
            quad(p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, {0, 0}, {1, 1}, c, c);
            ++batch.quadCount;
        }
        stats.particles += batch.quadCount;
        if (batch.quadCount > 0) spriteBatches_.push_back(batch);
    }
}

void SceneRenderer::DrawSprites(const RenderView& view, RenderStats& stats) {
    if (spriteBatches_.empty() || !sprite_) return;
    const size_t quads = spriteVertices_.size() / 4;
    glBindVertexArray(spriteVertexArray_);
    // The array buffer binding is not part of the vertex array's state: bind it here.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_);
    if (quads > spriteQuadCapacity_) {
        // Grows to at least double, so a rising sprite count does not reallocate each frame: from
        // 100, a need for 150 gives 200. The indices follow one fixed pattern per quad and
        // therefore change only on growth.
        spriteQuadCapacity_ = std::max(quads, spriteQuadCapacity_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(spriteQuadCapacity_ * 6);
        for (std::uint32_t q = 0; q < spriteQuadCapacity_; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        // Goes to the sprites' own index buffer because the vertex array bound above carries that
        // binding.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteQuadCapacity_ * 4 * sizeof(SpriteVertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(SpriteVertex)), spriteVertices_.data());
    sprite_->Use();
    sprite_->SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    sprite_->Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    sprite_->Set("uFogColor", fogColor_.x, fogColor_.y, fogColor_.z);
    sprite_->Set("uFogParams", fogParams_.x, fogParams_.y, fogParams_.z);
    sprite_->Set("uExposure", shaders::kExposure);
    glEnable(GL_BLEND);
    // Depth testing stays on, so solid objects hide sprites, but without depth writes overlapping
    // sprites do not cut each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const SpriteBatch& b : spriteBatches_) {
        // The source factor of one means the shader's colour must already be multiplied by its
        // alpha. Additive batches keep all of the background, others dim it by the sprite's alpha.
        glBlendFunc(GL_ONE, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        sprite_->Set("uShape", b.shape);
        sprite_->Set("uAdditive", b.additive ? 1 : 0);
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += b.quadCount * 2;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::Draw(const Scene& scene, const RenderScene& drawables, const RenderView& view, const GraphicsSettings& graphics,
                         double gameTime, RenderStats& stats, bool toWindow) {
    // The scene's sky and fog, or the defaults (a disabled Fog turns fog off).
    skies_.clear();
    scene.FindAll(skies_);
    currentSky_ = &defaultSky_;
    // The first active and enabled sky wins. The pointer is chosen again in each Draw, as the
    // scene's objects may change between frames.
    for (Sky* s : skies_)
        if (s->IsActiveAndEnabled()) {
            currentSky_ = s;
            break;
        }
    fogs_.clear();
    scene.FindAll(fogs_);
    const Fog* fog = &defaultFog_;
    bool fogOff = false;
    // The first enabled fog wins. If all are disabled, the loop ends with the last one and fogOff
    // set, which differs from a scene with no Fog, where the default applies.
    for (Fog* f : fogs_) {
        fog = f;
        fogOff = !f->Enabled();
        if (f->Enabled()) break;
    }
    const Rgba fogRgba = fog->matchSky ? currentSky_->horizonColor : fog->color;
    fogColor_ = Rgb(fogRgba);
    // Fog turned off is expressed as a maximum opacity of zero. Otherwise the end is kept at least
    // 0.01 beyond the start, so the fade never has zero length: start and end of 50 become 50 and
    // 50.01.
    fogParams_ = fogOff ? Vec3(0, 1, 0) : Vec3(fog->start, std::max(fog->end, fog->start + 0.01f), std::clamp(fog->maxOpacity, 0.0f, 1.0f));

    // Whatever drew over the last frame (the interface) may have left state behind.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // A sampler object left on a unit would override the texture's own filtering and, on the
    // shadow map, its comparison mode.
    for (GLuint unit = 0; unit < 3; ++unit) glBindSampler(unit, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    textures_.SetAnisotropy(graphics.CurrentLevel().anisotropy);
    GatherLights(drawables, view);
    ExtractFrustum(view.viewProjection, frustum_);
    DrawShadowMap(drawables, view, graphics, stats);
    Lap(stats, FramePass::Shadow);
    // The remainder is taken in double before narrowing, so the drift stays precise after long
    // play: 3600 seconds at speed 0.5 is 1800 and becomes 800.
    const float drift = static_cast<float>(std::fmod(gameTime * currentSky_->cloudSpeed, 1000.0));
    clouds_.Update(*currentSky_, sun_.direction, {drift, drift * 0.37f}, stats);
    Lap(stats, FramePass::Clouds);

    const int samples = std::min(graphics.MsaaSamples(), maxSamples_);
    // The window is drawn to directly only without multisampling. Otherwise the samples need a
    // target of their own and a resolve at the end.
    toWindow = toWindow && samples <= 0;
    if (toWindow) {
        // Nothing is drawn off screen on this path, so both targets give their memory back.
        resolved_.Destroy();
        multisampled_.Destroy();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, view.width, view.height);
    } else {
        // Needed with multisampling too, as the target the samples are resolved into. Ensure
        // leaves framebuffer 0 bound, so both calls must come before target.Bind, which also
        // undoes the shadow map's viewport.
        resolved_.Ensure(view.width, view.height, RenderTarget::Format::Rgba16F, true, 0);
        RenderTarget& target = samples > 0 ? multisampled_ : resolved_;
        if (samples > 0) multisampled_.Ensure(view.width, view.height, RenderTarget::Format::Rgba16F, true, samples);
        target.Bind();
    }
    glClearColor(fogColor_.x, fogColor_.y, fogColor_.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles whose corners run clockwise on screen face the camera (see Camera).
    glFrontFace(GL_CW);

    // Opaque renderers, one family after the other and near to far within each, so hidden
    // surfaces are rejected by depth before they are shaded; see-through ones wait.
    opaque_.clear();
    transparent_.clear();
    for (MeshRenderer* r : drawables.renderers.Items()) {
        if (!r->mesh) continue;
        Material& material = r->GetMaterial();
        const glm::mat4 model = ModelMatrix(r->Owner());
        const glm::vec4 sphere = WorldSphere(*r, model);
        if (!Visible(sphere)) {
            ++stats.culledObjects;
            continue;
        }
        const float distance = glm::distance(Vec3(model[3]), view.position);
        const Mesh* mesh = &DetailFor(*r, sphere.w, distance, view);
        // Adding 1e9 to the key places Mobile materials behind the others in the ascending sort,
        // so the two program families do not alternate.
        if (material.IsTransparent()) transparent_.push_back({r, mesh, sphere, distance});
        else opaque_.push_back({r, mesh, sphere, material.shader == ShaderFamily::Mobile ? distance + 1e9f : distance});
    }

    // The frame's programs: only those it draws with are compiled, the lit ones as their first
    // object needs them (Prepared).
    output_ = toWindow ? 1 : 0;
    ++frame_;
    // The shadow pass and others have used programs without telling bound_, so the first object
    // must bind its own.
    bound_ = nullptr;
    const auto ready = [](GlProgram& p) { return p.Ensure() ? &p : nullptr; };
    sky_ = ready(skyByOutput_[output_]);
    // Without trails and particles the sprite program is not even compiled; DrawSprites accepts
    // the null.
    sprite_ = drawables.trails.Items().empty() && drawables.particles.Items().empty() ? nullptr : ready(spriteByOutput_[output_]);
    // From clip space (-1..1) to the map's texture space (0..1), so the shader samples directly.
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    // With shadows off this may hold an older frame's matrix, but ShadowsFor then returns 0 for
    // each object.
    shadowToTexture_ = toTexture * shadowViewProjection_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn_ ? shadowMap_.DepthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);

    std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    for (const Queued& q : opaque_) DrawRenderer(q, q.renderer->GetMaterial(), view, stats);
    Lap(stats, FramePass::Opaque);

    // Must come before the transparent objects: they write no depth, so a later sky would paint
    // over them.
    DrawSky(view, stats);
    Lap(stats, FramePass::Sky);

    if (!transparent_.empty()) {
        // Far to near, because each blended surface needs what lies behind it already drawn.
        std::sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        // DrawSky has switched programs since the last opaque object. Without this reset, Prepared
        // could believe its program is still in use and set uniforms on the wrong one.
        bound_ = nullptr;
        for (const Queued& t : transparent_) DrawRenderer(t, t.renderer->GetMaterial(), view, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    Lap(stats, FramePass::Transparent);

    BuildSprites(drawables, view, stats);
    DrawSprites(view, stats);
    Lap(stats, FramePass::Sprites);

    // Resolves the samples into the plain textures. Both targets were made with the same size,
    // colour format and depth format, as a multisample resolve with depth requires.
    if (samples > 0 && !toWindow) multisampled_.BlitTo(resolved_, true);
    glBindVertexArray(0);
}

// Must stay the same test as in Draw, which ignores toWindow when this is false and leaves the
// picture in resolved_.
bool SceneRenderer::CanDrawToWindow(const GraphicsSettings& graphics) const { return std::min(graphics.MsaaSamples(), maxSamples_) <= 0; }

} // namespace rk
