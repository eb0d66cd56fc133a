#include "app/AppSetup.h"

#include "game/GameTypes.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/engine/PlatformTypes.h"

namespace rk {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);
}

void AddHeadlessModules(Engine& engine) {
    engine.AddModule(std::make_unique<InputModule>());
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AudioModule>());
}

} // namespace rk
