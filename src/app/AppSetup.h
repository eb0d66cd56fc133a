#pragma once

namespace rk {

class TypeRegistry;

/// Registers every class content files may name: the engine layer's and the game's.
void RegisterAllTypes(TypeRegistry& registry);

} // namespace rk
