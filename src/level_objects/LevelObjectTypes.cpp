#include "game/GameTypes.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLevelObjectTypes(TypeRegistry& registry) { (void)registry; }

} // namespace rk
