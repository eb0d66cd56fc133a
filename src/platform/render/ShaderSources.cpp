/*
 * Holds the renderer's GLSL as text pieces that have to be joined into whole shaders, because
 * several use names that only another piece declares. GLSL needs a declaration before its use, so
 * the constant lines go first, then shared code such as kLighting and kFrameOutput, then the stage
 * with main(). Scene passes write premultiplied light levels to an HDR target or finished display
 * colour to the window, as kToDisplay decides. Post effects read that target through
 * kFullScreenVertex's vUV, and kFinalFragment turns the result into display colour. No piece
 * carries a #version line, which GLSL wants ahead of everything else.
 */
#include "ShaderSources.h"

namespace rk::shaders {

// Shared by the desktop fragment stage and the mobile vertex stage, so nothing in it may use
// inputs of one stage only. uPointCount must stay within 0..8, as the loops index the arrays with
// it unchecked. Falloff reaches exactly 0 at the range: at distance 4 of range 8 it is 0.5² =
// 0.25. Fog from 10 to 50 gives t = 0.25 at distance 20, so 0.156 of the strongest share. The
// max(…, 0.001) guards keep a zero range or equal fog distances from dividing by zero.
const char* const kLighting = R"GLSL(
const int kMaxPointLights = 8;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // direction the main light travels
uniform vec3 uSunColor;      // colour × intensity; black without a main light
uniform int uPointCount;
uniform vec4 uPointPosRange[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform float uAmbient;
uniform float uSkyLightSaturation;
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, end, strongest share (0: no fog)

// The sky's colour seen along `dir` (as reflections show it).
vec3 SkyColor(vec3 dir) {
    float y = clamp(dir.y, -1.0, 1.0);
    return y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, y) : mix(uSkyHorizon, uSkyGround, sqrt(-y));
}

// The light the whole sky gives a surface facing `n`: the half of the sky it faces takes in the
// bright horizon band too, and scattered light is paler than the sky's own hue.
vec3 SkyLight(vec3 n) {
    vec3 c = mix(uSkyHorizon, SkyColor(n), 0.6);
    vec3 grey = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
    return mix(grey, c, uSkyLightSaturation) * uAmbient * 0.45;
}

float FogAmount(float distance) {
    float t = clamp((distance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t) * uFogParams.z;
}

float PointFalloff(float distance, float range) {
    float t = clamp(1.0 - distance / max(range, 0.001), 0.0, 1.0);
    return t * t;
}

// Schlick's (1 - x)^5 by multiplications: a software renderer pays dearly for pow().
float Fresnel5(float x) {
    float m = 1.0 - x;
    float m2 = m * m;
    return m2 * m2 * m;
}

// Diffuse and highlight of one light; `radiance` is its colour × intensity, `ndl` the cosine of
// its angle to the normal (> 0). `uShininess` and `uHighlight` are the material's exponent and
// its energy scale, worked out once per object.
uniform float uShininess;
uniform float uHighlight;
vec3 ShadeLight(vec3 albedo, float metallic, vec3 n, vec3 v, vec3 l, float ndl, vec3 radiance) {
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), uShininess) * uHighlight;
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 fresnel = f0 + (1.0 - f0) * Fresnel5(max(dot(h, v), 0.0));
    return (albedo * (1.0 - metallic) + fresnel * highlight) * radiance * ndl;
}

// The sky's light on a surface, and its reflection for shiny and metal ones.
vec3 ShadeAmbient(vec3 albedo, float metallic, float roughness, vec3 n, vec3 v) {
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    float nv = max(dot(n, v), 0.0);
    vec3 fresnel = f0 + (max(vec3(1.0 - roughness), f0) - f0) * Fresnel5(nv);
    // Rough surfaces reflect a wider part of the sky: lean the mirror direction to the normal.
    vec3 reflected = SkyColor(normalize(mix(reflect(-v, n), n, roughness * roughness))) * uAmbient;
    return albedo * (1.0 - metallic) * SkyLight(n) + fresnel * reflected * (1.0 - 0.7 * roughness);
}
)GLSL";

// The index is the filter plus one: entry 0 gives -1 (no shadows) and entry 3 gives filter 2. Both
// desktop stages test the constant, so they need the same entry, or the fragment stage would look
// up coordinates the vertex stage left at 2.0.
const char* const kShadowFilterParts[4] = {"const int kShadowFilter = -1;\n", "const int kShadowFilter = 0;\n",
                                           "const int kShadowFilter = 1;\n", "const int kShadowFilter = 2;\n"};

// Indexed by a bool. With kTextured false the fragment stages never sample uTexture, and the
// surface takes uColor alone.
const char* const kTextureParts[2] = {"const bool kTextured = false;\n", "const bool kTextured = true;\n"};

// Read by kDesktopFragment and by kMobileVertex, so on the mobile path the line belongs in the
// vertex stage. With false the lamp loop is skipped whatever uPointCount holds.
const char* const kLampParts[2] = {"const bool kLamps = false;\n", "const bool kLamps = true;\n"};

// Has to stand before kFrameOutput, whose FrameOutput tests kToDisplay. Choose true only for the
// pass that draws into the window: an effect that runs after it would read values already
// tone-mapped.
const char* const kOutputParts[2] = {"const bool kToDisplay = false;\n", "const bool kToDisplay = true;\n"};

// Fragment stages only, since Dither reads gl_FragCoord. The order in FrameOutput matters: Filmic
// clamps to 0..1, the range DisplayGamma is fitted for, and the noise comes last, at most half of
// one 8-bit step. Filmic(1.0) is 2.54 / 3.16 = 0.80, and DisplayGamma(1.0) is 0.9996, or 254.9 of
// 255. Colour is multiplied by alpha after the curve, so translucent surfaces drawn straight to
// the window blend display colours rather than light levels, and can look different from the HDR
// path.
const char* const kFrameOutput = R"GLSL(
uniform float uExposure;
vec3 Filmic(vec3 x) {
    // A fitted filmic curve: soft shoulder for highlights, gentle toe.
    const float a = 2.51, b = 0.03, c = 2.43, d = 0.59, e = 0.14;
    return clamp((x * (a * x + b)) / (x * (c * x + d) + e), 0.0, 1.0);
}
// The display's gamma, x^(1/2.2) on 0..1 (the curve's output), within 0.2/255 by square roots
// (a least-squares fit weighted to its largest error): the software renderer's pow() is a
// logarithm and an exponential, a square root one instruction.
vec3 DisplayGamma(vec3 x) {
    vec3 r2 = sqrt(x), r4 = sqrt(r2), r8 = sqrt(r4);
    return 0.9029823 * r2 + 0.1696240 * r4 - 0.0351959 * r8 - 0.0377887 * x;
}
// A little noise against banding in gradients, in -0.5 .. 0.5 (interleaved gradient noise: two
// multiplications where a sine would cost a software renderer a long polynomial).
float Dither() { return fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5; }
// What a scene pass writes for `color` at coverage `alpha`, premultiplied: the light level for
// the HDR target, or (kToDisplay, the frame drawn straight into the window) the final pass's
// tone-mapped, dithered display colour, so an opaque pixel comes out the same either way.
vec4 FrameOutput(vec3 color, float alpha) {
    if (!kToDisplay) return vec4(color * alpha, alpha);
    vec3 c = DisplayGamma(Filmic(max(color, vec3(0.0)) * uExposure));
    return vec4((c + Dither() / 255.0) * alpha, alpha);
}
)GLSL";

// Goes before kDesktopVertex or kMobileVertex, which both use these names undeclared. The
// locations are the contract with the mesh's vertex layout; kShadowVertex reads the position from
// the same location 0, so one mesh layout serves both passes. Normals have their own matrix
// because uModel would tilt them under uneven scaling.
const char* const kMeshVertexInputs = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
)GLSL";

// Needs kLighting for uSunDir as well as kMeshVertexInputs and a shadow filter line. The push
// along the normal grows from 1.5 texels facing the light to 4 texels edge-on: with a texel of
// 0.05 units, 0.075 to 0.2 units. Taking .xyz without dividing by w is right only while the shadow
// projection is orthographic. The default of 2.0 lies outside the map, where a lookup would count
// as fully lit.
const char* const kDesktopVertex = R"GLSL(
uniform mat4 uShadowViewProj;   // to the shadow map's texture space (0..1 in x, y and depth)
uniform float uShadowTexel;     // one shadow map texel in world units
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec3 vShadowCoord;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUV = aUV;
    // Where the surface lies in the shadow map, pushed off along its normal (more on slopes
    // turned from the light) against shadow acne. The map's projection is orthographic, so this
    // is exact to interpolate.
    vShadowCoord = vec3(2.0);
    if (kShadowFilter >= 0) {
        float slope = 1.0 - max(dot(vNormal, -uSunDir), 0.0);
        vShadowCoord = (uShadowViewProj * vec4(world.xyz + vNormal * uShadowTexel * (1.5 + 2.5 * slope), 1.0)).xyz;
    }
    gl_Position = uViewProj * world;
}
)GLSL";

// Back faces get the flipped normal, so both sides of a thin surface are lit. World mapping
// projects along the normal's largest axis: (0.2, 0.9, 0.3) takes the xz plane. With a shadow
// radius of 50 the shadow is full up to 40 units from the centre, half faded at 45 and gone at 50.
// Shadow() scales the main light only; lamps cast none. A lamp at or past its range is skipped
// early, which changes nothing as its falloff is 0 there. Emission is added before the fog, so
// distance hides glowing surfaces too.
const char* const kDesktopFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec3 vShadowCoord;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uRoughness;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform int uWorldMapping;
uniform sampler2DShadow uShadowMap;
uniform float uShadowMapTexel; // one texel of the shadow map in its texture space
uniform vec4 uShadowSphere;   // centre and radius of the shadowed region
out vec4 fragColor;

vec2 SurfaceUV(vec3 n) {
    if (uWorldMapping == 0) return vUV * uTiling;
    vec3 a = abs(n);
    vec2 uv = a.y >= a.x && a.y >= a.z ? vWorldPos.xz : (a.x >= a.z ? vWorldPos.zy : vWorldPos.xy);
    return uv * uTiling;
}

// The share of the main light that reaches this point (1 outside the shadowed region, and for
// a program built without shadows: kShadowFilter -1).
float Shadow() {
    if (kShadowFilter < 0) return 1.0;
    vec3 c = vShadowCoord;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // Fade out towards the edge of the shadowed region instead of ending in a line; past it,
    // no tap is taken.
    vec3 fromCentre = vWorldPos - uShadowSphere.xyz;
    float edge = clamp((sqrt(dot(fromCentre, fromCentre)) / uShadowSphere.w - 0.8) * 5.0, 0.0, 1.0);
    if (edge >= 1.0) return 1.0;
    // Each tap compares a bilinear 2 × 2 footprint: filter 1 takes 2 × 2 taps half a texel
    // apart (a 3 × 3 footprint), filter 2 takes 3 × 3 taps a texel apart (4 × 4). The filter is
    // a constant of the program (kShadowFilter, see kShadowFilterParts), so the loop unrolls.
    float lit = 0.0;
    const int taps1d = kShadowFilter + 1;
    for (int y = 0; y < taps1d; ++y)
        for (int x = 0; x < taps1d; ++x) {
            vec2 offset = (vec2(x, y) - 0.5 * float(taps1d - 1)) * uShadowMapTexel;
            lit += texture(uShadowMap, vec3(c.xy + offset, c.z - 0.0015));
        }
    lit *= 1.0 / float(taps1d * taps1d);
    return mix(lit, 1.0, edge);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toCamera = uCameraPos - vWorldPos;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 0.0001);
    vec4 base = uColor;
    if (kTextured) base *= texture(uTexture, SurfaceUV(n));
    vec3 albedo = base.rgb;
    vec3 l = -uSunDir;
    vec3 color = ShadeAmbient(albedo, uMetallic, uRoughness, n, v);
    // A surface turned from the light gets none of it, and takes no shadow taps either.
    float ndl = dot(n, l);
    if (ndl > 0.0) color += ShadeLight(albedo, uMetallic, n, v, l, ndl, uSunColor) * Shadow();
    if (kLamps)
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - vWorldPos;
            float len = length(d);
            if (len >= uPointPosRange[i].w) continue;
            vec3 pl = d / max(len, 0.0001);
            float pndl = dot(n, pl);
            if (pndl > 0.0)
                color += ShadeLight(albedo, uMetallic, n, v, pl, pndl, uPointColor[i] * PointFalloff(len, uPointPosRange[i].w));
        }
    color += uEmission;
    color = mix(color, uFogColor, FogAmount(distance));
    fragColor = FrameOutput(color, base.a);
}
)GLSL";

// The mobile counterpart of the desktop lighting, worked out per vertex and without shadows.
// Diffuse light leaves the surface colour out so that the fragment stage can multiply it by the
// texture; the specular part already holds uColor through f0, so a texture does not tint a metal's
// highlight. At uMetallic 1 the diffuse part is 0 and f0 is uColor itself. Lamps add diffuse light
// only, and need no range test because PointFalloff is 0 beyond the range.
const char* const kMobileVertex = R"GLSL(
uniform vec4 uColor;
uniform float uMetallic;
uniform float uRoughness;
uniform vec2 uTiling;
uniform int uWorldMapping;
out vec3 vDiffuse;
out vec3 vSpecular;
out vec2 vUV;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toCamera = uCameraPos - world.xyz;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 0.0001);
    // Lighting per vertex: the diffuse part is a factor on the (textured) colour, the
    // highlight and the sky's reflection are added on top.
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 diffuse = (SkyLight(n) + uSunColor * ndl) * (1.0 - uMetallic);
    if (kLamps)
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - world.xyz;
            float len = length(d);
            vec3 radiance = uPointColor[i] * PointFalloff(len, uPointPosRange[i].w);
            diffuse += radiance * max(dot(n, d / max(len, 0.0001)), 0.0) * (1.0 - uMetallic);
        }
    vec3 f0 = mix(vec3(0.04), uColor.rgb, uMetallic);
    vec3 h = normalize(l + v);
    vec3 specular = f0 * SkyColor(reflect(-v, n)) * uAmbient * (1.0 - 0.7 * uRoughness);
    specular += f0 * pow(max(dot(n, h), 0.0), uShininess) * uHighlight * uSunColor * ndl;
    vDiffuse = diffuse;
    vSpecular = specular;
    if (uWorldMapping == 0) {
        vUV = aUV * uTiling;
    } else {
        vec3 a = abs(n);
        vUV = (a.y >= a.x && a.y >= a.z ? world.xz : (a.x >= a.z ? world.zy : world.xy)) * uTiling;
    }
    vFog = FogAmount(distance);
    gl_Position = uViewProj * world;
}
)GLSL";

// Needs kLighting for uFogColor, though the fog share itself comes interpolated from the vertices.
// Only vDiffuse is multiplied by the base colour; the specular part and emission are added
// unchanged, then all three are fogged together. uColor is the same uniform that kMobileVertex
// reads, so its type has to match there.
const char* const kMobileFragment = R"GLSL(
in vec3 vDiffuse;
in vec3 vSpecular;
in vec2 vUV;
in float vFog;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (kTextured) base *= texture(uTexture, vUV);
    vec3 color = base.rgb * vDiffuse + vSpecular + uEmission;
    color = mix(color, uFogColor, vFog);
    fragColor = FrameOutput(color, base.a);
}
)GLSL";

const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)GLSL";

// Empty because the rasterizer writes the depth by itself. No texture or alpha is read, so a
// surface casts the shadow of its full geometry, see-through parts included.
const char* const kShadowFragment = R"GLSL(
void main() {}
)GLSL";

// Positions arrive in world space, so there is no model matrix. Locations 1 and 2 hold UV and
// colour here, not normal and UV as in kMeshVertexInputs, so the two vertex layouts cannot be
// swapped.
const char* const kSpriteVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUV;
out vec4 vColor;
out float vDistance;
void main() {
    vUV = aUV;
    vColor = aColor;
    vDistance = length(aPosition - uCameraPos);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// A round particle is solid to 0.35 of its radius and fades to nothing at 1, so the quad's corners
// (1.41) stay empty; a ribbon fades only across its width, along vUV.y. Additive sprites fade to
// black in fog, since adding the fog colour would brighten it. They write alpha 0, so under
// premultiplied blending nothing behind them is covered. The fog formula repeats FogAmount of
// kLighting, and the two must change together.
const char* const kSpriteFragment = R"GLSL(
in vec2 vUV;
in vec4 vColor;
in float vDistance;
uniform int uShape;      // 0 round particle, 1 ribbon
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float coverage;
    if (uShape == 0) {
        float d = length(vUV * 2.0 - 1.0);
        coverage = 1.0 - smoothstep(0.35, 1.0, d);
    } else {
        float d = abs(vUV.y * 2.0 - 1.0);
        coverage = 1.0 - smoothstep(0.55, 1.0, d);
    }
    float a = vColor.a * coverage;
    float t = clamp((vDistance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    float fog = t * t * (3.0 - 2.0 * t) * uFogParams.z;
    vec3 rgb = uAdditive != 0 ? vColor.rgb * (1.0 - fog) : mix(vColor.rgb, uFogColor, fog);
    vec4 shown = FrameOutput(rgb, a);
    fragColor = vec4(shown.rgb, uAdditive != 0 ? 0.0 : shown.a);
}
)GLSL";

// One triangle covers the screen without a vertex buffer: IDs 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), so draw exactly three vertices. The visible part has vUV in 0..1. Depth comes out as
// 1.0, the far plane, so a depth test against a buffer cleared to 1 must accept equal values.
const char* const kFullScreenVertex = R"GLSL(
out vec2 vUV;
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// Rendered into a map that kSkyFragment reads with a single tap, in place of ten noise lookups per
// sky pixel. The five octaves sum to at most 0.97, so cover 0.5 (edges 0.45 and 0.85) leaves
// broken clouds, while cover 0 starts at 0.95 and leaves next to none. Adding 0.12 to y keeps the
// division finite at the horizon, and the fade up to y = 0.18 hides the stretched noise there.
const char* const kSkyCloudsFragment = R"GLSL(
in vec2 vUV;
uniform vec2 uCloudOffset;
uniform float uCloudCover;
uniform vec2 uSunXZ;        // horizontal part of the direction towards the sun
out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
float Clouds(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i) {
        v += Noise(p) * a;
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}

// The upper half of the sky seen from below, in a stereographic map: a texel at `s` in the
// unit disc looks along (2 s.x, 1 - |s|², 2 s.y) / (1 + |s|²). Red is the clouds' share of
// the colour, green their light (0 in the shadowed part, 1 facing the sun).
void main() {
    vec2 s = vUV * 2.0 - 1.0;
    float r2 = dot(s, s);
    if (r2 >= 1.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 dir = vec3(2.0 * s.x, 1.0 - r2, 2.0 * s.y) / (1.0 + r2);
    float y = dir.y;
    vec2 p = dir.xz / (y + 0.12) * 0.55 + uCloudOffset;
    float cover = smoothstep(1.0 - uCloudCover - 0.05, 1.0 - uCloudCover + 0.35, Clouds(p));
    float light = smoothstep(0.3, 0.9, Clouds(p + uSunXZ * 0.08));
    float fade = smoothstep(0.0, 0.18, y);
    fragColor = vec4(cover * fade * 0.92, light, 0.0, 1.0);
}
)GLSL";

// The cloud lookup inverts the map of kSkyCloudsFragment: s = dir.xz / (1 + y), so y = 0.5 lies
// 0.577 from the centre of the unit disc. Change both or neither. The gradient is steeper than
// SkyColor's: at y = 0.1 it is 0.40 of the way to the zenith, against 0.1 in reflections. Clouds
// are mixed in after the sun disc so that they cover it. Without a main light sunLevel is 0, and
// the tests on it avoid a division by zero and drop the disc.
const char* const kSkyFragment = R"GLSL(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSunSize;     // cosine of the disc's angular radius
uniform float uSunGlow;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform sampler2D uClouds;  // see kSkyCloudsFragment
out vec4 fragColor;

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uZenith, pow(y, 0.4)) : mix(uHorizon, uGround, pow(min(-y * 3.0, 1.0), 0.6));
    vec3 toSun = -uSunDir;
    float c = dot(dir, toSun);
    float sunLevel = max(max(uSunColor.r, uSunColor.g), uSunColor.b);
    vec3 sunTint = sunLevel > 0.0 ? uSunColor / sunLevel : vec3(0.0);
    // Warm haze around the sun, and a disc with a soft rim (powers by squaring: pow() costs a
    // software renderer a logarithm and an exponential).
    float c1 = max(c, 0.0), c2 = c1 * c1, c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8, c64 = c16 * c16 * c16 * c16;
    color += sunTint * (c8 * 0.25 + c64 * 0.6) * uSunGlow * min(sunLevel, 1.5);
    float disc = smoothstep(uSunSize - 0.00012, uSunSize + 0.00004, c);
    if (y > -0.02 && sunLevel > 0.0) color = mix(color, sunTint * 6.0 * max(sunLevel, 0.3), disc);
    if (y > 0.0 && uCloudCover > 0.0) {
        vec2 cloud = texture(uClouds, dir.xz / (1.0 + y) * 0.5 + 0.5).rg;
        float shade = 0.78 + 0.22 * cloud.g;
        vec3 lit = uCloudColor * mix(uHorizon * 0.9 + vec3(0.12), vec3(1.0), shade) * (0.85 + 0.25 * c4 * c2);
        color = mix(color, lit, cloud.r);
    }
    fragColor = FrameOutput(color, 1.0);
}
)GLSL";

// Normals come from screen derivatives of the rebuilt position, so no normal buffer is needed. The
// helper axis changes when the normal is nearly vertical, as the cross product would otherwise
// shrink towards zero. Pixel cell (1, 2) turns the spiral by 6 × 22.5 = 135 degrees. inRange
// weakens surfaces far apart in depth: a gap of twice uRadius counts half. Samples off the screen
// are skipped yet still counted in the divisor, so the effect thins out at the borders. Background
// pixels pass through unchanged.
const char* const kAmbientObscuranceFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform mat4 uProj;
uniform mat4 uInvProj;
uniform float uRadius;
uniform float uIntensity;
out vec4 fragColor;

vec3 ViewPos(vec2 uv) {
    float d = texture(uDepth, uv).r;
    vec4 p = uInvProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

void main() {
    vec4 color = texture(uColor, vUV);
    float depth = texture(uDepth, vUV).r;
    if (depth >= 0.99999) { fragColor = color; return; }
    vec3 p = ViewPos(vUV);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, -p) < 0.0) n = -n;
    // A fixed spiral of 12 samples in the hemisphere around the normal, turned per pixel
    // in a 4 × 4 pattern so the banding becomes a fine, even grain.
    vec3 helper = abs(n.y) < 0.99 ? vec3(0, 1, 0) : vec3(1, 0, 0);
    vec3 t = normalize(cross(helper, n));
    vec3 b = cross(n, t);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    float turn = float(cell.x * 4 + cell.y) * (6.2831853 / 16.0);
    float occlusion = 0.0;
    const int kSamples = 12;
    for (int i = 0; i < kSamples; ++i) {
        float f = (float(i) + 0.5) / float(kSamples);
        float angle = f * 6.2831853 * 2.618 + turn;
        float r = sqrt(f);
        vec3 k = t * (cos(angle) * r) + b * (sin(angle) * r) + n * sqrt(max(1.0 - r * r, 0.0));
        vec3 s = p + k * uRadius * mix(0.3, 1.0, f);
        vec4 clip = uProj * vec4(s, 1.0);
        vec2 suv = clip.xy / clip.w * 0.5 + 0.5;
        if (suv.x < 0.0 || suv.x > 1.0 || suv.y < 0.0 || suv.y > 1.0) continue;
        float sceneZ = ViewPos(suv).z;
        float inRange = smoothstep(0.0, 1.0, uRadius / max(abs(p.z - sceneZ), 0.0001));
        occlusion += (sceneZ < s.z - 0.02 * uRadius ? 1.0 : 0.0) * inRange;
    }
    float ao = occlusion / float(kSamples);
    fragColor = vec4(color.rgb * (1.0 - uIntensity * ao), color.a);
}
)GLSL";

// LinearDepth undoes a perspective projection: a stored 0 gives the near distance and 1 the far
// one. With focus 10 and range 4, everything from 8 to 12 is sharp, and the blur is full at 4 and
// 16. Pixels with half a pixel of blur or less keep their own colour and skip the 24 taps. sqrt(f)
// spreads the taps evenly over the disc's area. Dividing by the summed weights holds the
// brightness steady, though neighbours count differently.
const char* const kDepthOfFieldFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uNearFar;
uniform float uFocus;
uniform float uRange;
uniform float uMaxBlur;     // pixels
uniform vec2 uTexel;
out vec4 fragColor;

float LinearDepth(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    return 2.0 * n * f / (f + n - z * (f - n));
}
float Blur(float z) { return clamp((abs(z - uFocus) - uRange * 0.5) / max(uRange, 0.001), 0.0, 1.0) * uMaxBlur; }

void main() {
    float own = Blur(LinearDepth(vUV));
    vec4 sum = texture(uColor, vUV);
    float weight = 1.0;
    if (own > 0.5) {
        const int kTaps = 24;
        for (int i = 0; i < kTaps; ++i) {
            float f = (float(i) + 0.5) / float(kTaps);
            float angle = float(i) * 2.3999632;
            vec2 offset = vec2(cos(angle), sin(angle)) * sqrt(f) * own * uTexel;
            vec2 uv = vUV + offset;
            // A sharper neighbour in front adds less, so in-focus edges stay crisp.
            float w = clamp(Blur(LinearDepth(uv)) / max(own, 0.001), 0.2, 1.0);
            sum += texture(uColor, uv) * w;
            weight += w;
        }
    }
    fragColor = sum / weight;
}
)GLSL";

// Each pixel walks 32 steps towards the sun's place on screen, over the uLength share of the way,
// and gathers background bright enough to pass the threshold. Geometry counts as 0, which is what
// carves the dark gaps between shafts. The decay weights sum to 16.1 and the divisor is 11.2, so
// an unbroken source of level 1 adds about 1.44 before uIntensity. With uVisible at 0 or below the
// colour is copied unchanged.
const char* const kSunShaftsFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uSunUV;
uniform float uVisible;
uniform float uIntensity;
uniform float uThreshold;
uniform float uLength;
uniform vec3 uShaftColor;
out vec4 fragColor;

float Source(vec2 uv) {
    if (texture(uDepth, uv).r < 0.99999) return 0.0;
    vec3 c = texture(uColor, uv).rgb;
    return max(dot(c, vec3(0.3333)) - uThreshold, 0.0);
}

void main() {
    vec4 color = texture(uColor, vUV);
    if (uVisible <= 0.0) { fragColor = color; return; }
    const int kSteps = 32;
    vec2 step = (uSunUV - vUV) * uLength / float(kSteps);
    vec2 uv = vUV;
    float decay = 1.0, sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        sum += Source(uv) * decay;
        decay *= 0.95;
        uv += step;
    }
    sum /= float(kSteps) * 0.35;
    fragColor = vec4(color.rgb + uShaftColor * sum * uIntensity * uVisible, color.a);
}
)GLSL";

const char* const kBrightPassFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    // The centre of a half- or quarter-size texel lies on a corner between four source texels:
    // one filtered tap there is their mean.
    vec3 c = max(texture(uColor, vUV).rgb, vec3(0.0));
    // What will show brighter than the threshold glows whole (a soft knee around it), so a
    // bright lamp spills its own colour and not just its excess.
    vec3 shown = Filmic(c * uExposure);
    float level = max(max(shown.r, shown.g), shown.b);
    float keep = smoothstep(uThreshold - 0.08, uThreshold + 0.08, level);
    fragColor = vec4(c * max(keep, 0.0), 1.0);
}
)GLSL";

// Nine taps along one line, so a blur in both directions takes two passes, with uStep across in
// one and down in the other. The weights, with the outer four counted twice, sum to 1, so repeated
// passes neither brighten nor darken.
const char* const kGaussianFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform vec2 uStep;         // one tap's offset in uv
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);
    vec4 sum = texture(uColor, vUV) * w[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(uColor, vUV + uStep * float(i)) * w[i];
        sum += texture(uColor, vUV - uStep * float(i)) * w[i];
    }
    fragColor = sum;
}
)GLSL";

// The colour is fetched texel by texel, so source and target must have the same size; the glow is
// sampled by vUV and may be smaller. For a pixel at x = 0.7 the ghosts are read at 0.38 and 0.18.
// They are scaled by uFlares and not by uIntensity, so flares can show with the glow turned down
// to 0.
const char* const kBloomCompositeFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uBloom;
uniform float uIntensity;
uniform float uFlares;
out vec4 fragColor;
void main() {
    vec4 color = texelFetch(uColor, ivec2(gl_FragCoord.xy), 0);
    vec3 glow = texture(uBloom, vUV).rgb * uIntensity;
    if (uFlares > 0.0) {
        // Ghosts of the bright parts mirrored through the centre, tinted like lens coatings.
        vec2 mirrored = vec2(1.0) - vUV;
        vec2 toCentre = vec2(0.5) - mirrored;
        glow += texture(uBloom, mirrored + toCentre * 0.4).rgb * vec3(0.9, 0.6, 1.0) * uFlares;
        glow += texture(uBloom, mirrored - toCentre * 0.6).rgb * vec3(0.5, 0.9, 1.0) * uFlares * 0.6;
    }
    fragColor = vec4(color.rgb + glow, color.a);
}
)GLSL";

// Works on light levels, before the tone curve. Level 0.18 is the fixed point of the contrast: at
// 1.5, a level of 0.36 becomes 0.18 × 2^1.5 = 0.51. The 1e-5 keeps the base of pow above 0 for
// black. Saturation above 1 can push a channel below 0, so the clamp must come before the gamma,
// as pow of a negative number is undefined. uGamma is the exponent itself: above 1 it darkens
// levels below 1.
const char* const kColorCorrectionFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform float uSaturation;
uniform float uContrast;
uniform float uBrightness;
uniform vec3 uTint;
uniform vec3 uGamma;
out vec4 fragColor;
void main() {
    vec4 color = texelFetch(uColor, ivec2(gl_FragCoord.xy), 0);
    vec3 c = max(color.rgb, vec3(0.0)) * uBrightness * uTint;
    // Contrast around mid grey, in the log domain so bright parts do not clip.
    c = 0.18 * pow(c / 0.18 + 1e-5, vec3(uContrast));
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, uSaturation), vec3(0.0));
    c = pow(c, uGamma);
    fragColor = vec4(c, color.a);
}
)GLSL";

// Does bloom, contrast, saturation and vignette in a single pass. Needs an output line and
// kFrameOutput even when it is not the last pass, because the text names both. The vignette's
// measure is 1 in the corners, which take all of uVignette, and 0.5 at the middle of an edge,
// which takes 0.57 of it. uBloom is sampled only while uBloomOn is not 0.
const char* const kMobilePostFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
uniform sampler2D uBloom;
uniform int uBloomOn;
uniform float uBloomAmount;
uniform float uVignette;
uniform float uContrast;
uniform float uSaturation;
out vec4 fragColor;
void main() {
    vec4 color = texelFetch(uColor, ivec2(gl_FragCoord.xy), 0);
    vec3 c = color.rgb;
    if (uBloomOn != 0) c += texture(uBloom, vUV).rgb * uBloomAmount;
    c = 0.18 * pow(max(c, vec3(0.0)) / 0.18 + 1e-5, vec3(uContrast));
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, uSaturation), vec3(0.0));
    vec2 d = vUV - 0.5;
    c *= 1.0 - uVignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
    // Last in the chain it ends the frame as the final pass would, opaque in the window.
    fragColor = kToDisplay ? FrameOutput(c, 1.0) : vec4(c, color.a);
}
)GLSL";

// Has to be built with kToDisplay true; with false FrameOutput would pass the light levels on
// untouched. Run it only when no earlier pass has already ended the frame for the display, or
// curve and gamma apply twice. The fetch needs a source as large as the window.
const char* const kFinalFragment = R"GLSL(
in vec2 vUV;
uniform sampler2D uColor;
out vec4 fragColor;
// The frame's light levels as the window shows them: the curve, gamma and dither every scene
// program ends in when it draws straight into the window (FrameOutput, built for the display).
void main() { fragColor = FrameOutput(texelFetch(uColor, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)GLSL";

} // namespace rk::shaders
