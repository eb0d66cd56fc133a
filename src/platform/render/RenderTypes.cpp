/*
 * Tells the type registry about the rendering components, one template call per type, so that the
 * registry knows them by the time content is read. A new component needs its header included here
 * and a line in the function.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/Fog.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"

namespace rk {

// Keep this list and the one in the header's comment in step, as that comment names the types
// content may use.
void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Component<Camera>();
    registry.Component<CameraShaker>();
    registry.Component<MeshRenderer>();
    registry.Component<Light>();
    registry.Component<Sky>();
    registry.Component<Fog>();
    registry.Component<TrailRenderer>();
    registry.Component<ParticleSystem>();
    registry.Component<Blur>();
    registry.Component<Bloom>();
    registry.Component<AmbientObscurance>();
    registry.Component<ColorCorrection>();
    registry.Component<DepthOfField>();
    registry.Component<SunShafts>();
    registry.Component<MobilePostProcessing>();
}

} // namespace rk
