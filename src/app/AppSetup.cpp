/*
 * Fills one type registry with the platform's types, then the game's.
 */
#include "app/AppSetup.h"

#include "game/GameTypes.h"
#include "platform/setup/PlatformTypes.h"

namespace rk {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);
}

} // namespace rk
