#pragma once

namespace rk::shaders {

// GLSL 3.30 core sources of the renderer's programs. Lit programs share kLighting (sky light,
// sun, point lights, fog, surface shading); post-effect programs share kFullScreenVertex.

extern const char* const kLighting;
/// Scale from the scene's light levels to the filmic curve's input (FrameOutput, the final pass).
inline constexpr float kExposure = 0.65f;
/// One of these, then kFrameOutput, go before a scene pass's fragment parts: whether it writes
/// light levels (0, into the HDR target) or display colour (1, straight into the window).
extern const char* const kOutputParts[2];
/// FrameOutput(colour, alpha), the end of every scene fragment program.
extern const char* const kFrameOutput;
/// The mesh attributes and transforms both lit vertex programs read.
extern const char* const kMeshVertexInputs;
/// Needs the program's kShadowFilterParts before it, as its fragment program does.
extern const char* const kDesktopVertex;
/// Needs one of kShadowFilterParts, kTextureParts and kLampParts before it.
extern const char* const kDesktopFragment;
/// The desktop program's shadows: none (index 0: the object takes no shadow, so its pixels take
/// no taps) or the soft filter 0, 1, 2 of the quality level (index 1 + filter).
extern const char* const kShadowFilterParts[4];
/// Whether a lit program reads the material's texture (index 1) or has none (0).
extern const char* const kTextureParts[2];
/// Whether a lit program adds point lights (1) or is built for objects no lamp reaches (0).
/// A software renderer runs every branch of a program whatever its condition, so what an
/// object cannot show is left out of the program it is drawn with instead.
extern const char* const kLampParts[2];
/// Need kLampParts (vertex) and kTextureParts (fragment) before them.
extern const char* const kMobileVertex;
extern const char* const kMobileFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

extern const char* const kFullScreenVertex;
/// The sky's clouds, baked into a map of the upper half of the sky (SkyClouds).
extern const char* const kSkyCloudsFragment;
extern const char* const kSkyFragment;
extern const char* const kAmbientObscuranceFragment;
extern const char* const kDepthOfFieldFragment;
extern const char* const kSunShaftsFragment;
extern const char* const kBrightPassFragment;
extern const char* const kGaussianFragment;
extern const char* const kBloomCompositeFragment;
extern const char* const kColorCorrectionFragment;
extern const char* const kMobilePostFragment;
extern const char* const kFinalFragment;

} // namespace rk::shaders
