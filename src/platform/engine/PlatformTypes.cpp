#include "platform/engine/PlatformTypes.h"

#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterPlatformTypes(TypeRegistry& registry) { (void)registry; }

} // namespace rk
