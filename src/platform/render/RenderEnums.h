#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk {

/// Which shader family draws a material: Desktop lights per pixel and receives the main
/// light's shadow; Mobile lights per vertex and receives none (cheaper on weak devices).
enum class ShaderFamily : int { Desktop = 0, Mobile = 1 };
inline constexpr EnumEntry<ShaderFamily> kShaderFamilyNames[] = {{"Desktop", ShaderFamily::Desktop}, {"Mobile", ShaderFamily::Mobile}};
constexpr std::span<const EnumEntry<ShaderFamily>> EnumEntries(ShaderFamily) { return kShaderFamilyNames; }

/// Directional lights shine along their object's forward axis from infinitely far away;
/// point lights shine from their object's position and fade out at their range.
enum class LightType : int { Directional = 0, Point = 1 };
inline constexpr EnumEntry<LightType> kLightTypeNames[] = {{"Directional", LightType::Directional}, {"Point", LightType::Point}};
constexpr std::span<const EnumEntry<LightType>> EnumEntries(LightType) { return kLightTypeNames; }

/// The pattern of a procedural texture.
enum class TexturePattern : int { None = 0, Checker = 1, Grid = 2, Stripes = 3, Noise = 4, Planks = 5, Tread = 6 };
inline constexpr EnumEntry<TexturePattern> kTexturePatternNames[] = {{"None", TexturePattern::None},   {"Checker", TexturePattern::Checker},
                                                                     {"Grid", TexturePattern::Grid},   {"Stripes", TexturePattern::Stripes},
                                                                     {"Noise", TexturePattern::Noise}, {"Planks", TexturePattern::Planks},
                                                                     {"Tread", TexturePattern::Tread}};
constexpr std::span<const EnumEntry<TexturePattern>> EnumEntries(TexturePattern) { return kTexturePatternNames; }

/// Where new particles start and which way they fly: Sphere from the centre in every
/// direction (within the radius); Cone along the object's up axis, spread by the cone angle.
enum class ParticleShape : int { Sphere = 0, Cone = 1 };
inline constexpr EnumEntry<ParticleShape> kParticleShapeNames[] = {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}};
constexpr std::span<const EnumEntry<ParticleShape>> EnumEntries(ParticleShape) { return kParticleShapeNames; }

/// How particles and trails blend over the scene: Alpha covers it by their opacity, Additive
/// adds light (sparks, glows).
enum class BlendMode : int { Alpha = 0, Additive = 1 };
inline constexpr EnumEntry<BlendMode> kBlendModeNames[] = {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}};
constexpr std::span<const EnumEntry<BlendMode>> EnumEntries(BlendMode) { return kBlendModeNames; }

} // namespace rk
