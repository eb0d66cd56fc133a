#include "game/GameTypes.h"
#include "level_objects/ColliderController.h"
#include "level_objects/InteractiveObject.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLevelObjectTypes(TypeRegistry& registry) {
    registry.Component<ColliderController>();
    registry.Component<InteractiveObject>();
}

} // namespace rk
