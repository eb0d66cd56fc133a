#include "app/AppSetup.h"

#include "game/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlatformTypes.h"

namespace rk {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);
}

void AddHeadlessModules(Engine& engine) { (void)engine; }

} // namespace rk
