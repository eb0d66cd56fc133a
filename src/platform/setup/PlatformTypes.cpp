/*
 * Passes one registry through the physics, audio, rendering and interface layers in turn, so each
 * adds its own types to it.
 */
#include "platform/setup/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace rk {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
}

} // namespace rk
