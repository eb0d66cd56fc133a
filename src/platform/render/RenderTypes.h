#pragma once

namespace rk {

class TypeRegistry;

/// Registers the rendering components content files may name: Camera, CameraShaker,
/// MeshRenderer, Light, Sky, Fog, TrailRenderer, ParticleSystem, the image effects (Blur,
/// Bloom, AmbientObscurance, ColorCorrection, DepthOfField, SunShafts) and MobilePostProcessing.
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace rk
