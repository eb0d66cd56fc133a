#include "game/GameTypes.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterBallTypes(TypeRegistry& registry) { (void)registry; }

} // namespace rk
