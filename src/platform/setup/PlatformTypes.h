#pragma once

namespace rk {

class TypeRegistry;

/// Registers the components and assets of the engine layer (physics, input, rendering...).
void RegisterPlatformTypes(TypeRegistry& registry);

} // namespace rk
