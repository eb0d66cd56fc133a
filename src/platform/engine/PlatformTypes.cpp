/*
 * Fills the given type registry with the physics types first and the audio types after them.
 */
#include "platform/engine/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"

namespace rk {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
}

} // namespace rk
