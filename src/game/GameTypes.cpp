#include "game/GameTypes.h"

namespace rk {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterBallTypes(registry);
    RegisterLevelObjectTypes(registry);
    RegisterCameraTypes(registry);
}

} // namespace rk
